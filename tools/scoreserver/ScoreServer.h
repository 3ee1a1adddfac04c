// ScoreServer: the HTTP side of the score service.
//
//   GET or POST /scoredb/ss1.php?~sig=...&~game=...&...   a game's submission;
//        answers "OK" (also when every entry was known already) or a short
//        reason: "bad signature", "bad entry", ...
//   GET /scoredb/highscores?game=ID   the leaderboard page of one game
//   GET /scoredb/highscores           the list of games
//
// It binds to loopback unless told otherwise, refuses oversized requests and
// gives up on slow clients.
#pragma once

#include <memory>
#include <string>

#include "tools/scoreserver/ScoreRequest.h"
#include "tools/scoreserver/ScoreStore.h"

namespace httplib {
class Server;
}

struct ScoreServerSettings {
    std::string bind = "127.0.0.1";
    int port = 8080;  // 0: any free port (see Port())
    SignKeys keys;    // the game library's request texts by default
    RequestLimits limits;
    size_t maxBodyBytes = 16 * 1024;
    int readTimeoutSeconds = 5;
    int leaderboardSize = 100;
};

// The settings with every default: loopback, port 8080, the configured keys.
ScoreServerSettings DefaultScoreServerSettings();

class ScoreServer {
public:
    // `store` must outlive the server.
    ScoreServer(ScoreStore& store, ScoreServerSettings settings);
    ~ScoreServer();
    ScoreServer(const ScoreServer&) = delete;
    ScoreServer& operator=(const ScoreServer&) = delete;

    // Binds the listening socket; false with `error` when it cannot.
    bool Bind(std::string& error);
    int Port() const { return m_port; }
    // Serves until Stop(); call after Bind.
    void Run();
    // True once Run serves (Stop before that has no effect).
    bool IsRunning() const;
    // Ends Run (from any thread).
    void Stop();

private:
    ScoreStore& m_store;
    ScoreServerSettings m_settings;
    std::unique_ptr<httplib::Server> m_http;
    int m_port = 0;
};
