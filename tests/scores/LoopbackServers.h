// Servers on loopback for the submission tests: the real score server, and a
// stand-in whose answer a test chooses (text, slow, endless, huge).
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/scoreserver/ScoreServer.h"

namespace httplib {
class Server;
}

// The score server with an SQLite store of its own, on a free port.
class RealScoreServer {
public:
    // `keys` empty: the keys the library was built with.
    explicit RealScoreServer(SignKeys keys = {});
    ~RealScoreServer();
    int Port() const { return m_server->Port(); }
    std::string Site() const;  // "http://127.0.0.1:PORT/"
    // The leaderboard page of `game`, or "" when it cannot be fetched.
    std::string Page(const std::string& game) const;
    ScoreStore& Store() { return *m_store; }

private:
    std::filesystem::path m_dir;
    std::unique_ptr<ScoreStore> m_store;
    std::unique_ptr<ScoreServer> m_server;
    std::thread m_thread;
};

// Answers every score request as told and records the raw request targets.
class AnswerServer {
public:
    enum class Mode {
        Text,     // answers `text` at once
        Slow,     // holds the request until Release() or destruction, then answers `text`
        Endless,  // sends `text`, then white space without end until the client goes
        Huge,     // sends "OK" and then `hugeBytes` of filler
        CutOff,   // promises 100 bytes, sends `text` and hangs up
    };
    explicit AnswerServer(Mode mode, std::string text = "OK", size_t hugeBytes = 0);
    ~AnswerServer();
    std::string Site() const;
    // Lets held requests go.
    void Release();
    // The request targets received so far (path and query as sent).
    std::vector<std::string> Targets();
    // Waits until a request has arrived (true) or `seconds` have passed.
    bool WaitForRequest(double seconds);

private:
    Mode m_mode;
    std::string m_text;
    size_t m_hugeBytes;
    std::unique_ptr<httplib::Server> m_http;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    std::vector<std::string> m_targets;
};

// A loopback port on which nothing listens.
int UnusedLoopbackPort();

// A loopback port whose listener never accepts and whose queue is full, so
// that a new connection attempt hangs until the client gives up.
class StalledListener {
public:
    StalledListener();
    ~StalledListener();
    std::string Site() const;

private:
    int m_listener = -1;
    std::vector<int> m_fillers;
    int m_port = 0;
};
