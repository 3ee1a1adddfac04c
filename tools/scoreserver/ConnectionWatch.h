// ConnectionWatch: the whole-request time limit. The HTTP library drops a
// connection that sends nothing for a while, but not one that trickles a
// byte now and then; this watch gives each request a deadline, counted from
// the connection's start or the previous answer to the request's last byte,
// and shuts the connection down when it passes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_set>

class ConnectionWatch {
public:
    struct Entry;
    using Clock = std::chrono::steady_clock;
    // `onCutOff` is called (on the watch's thread) for each connection cut.
    ConnectionWatch(std::chrono::milliseconds limit, std::function<void()> onCutOff);
    ~ConnectionWatch();
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    // A new connection on socket `fd`; the entry lives until Closed().
    Entry* Opened(int fd);
    // The request has arrived whole: no deadline while it is answered.
    void RequestIn(Entry* entry);
    // The answer went out: the next request's time starts.
    void Answered(Entry* entry);
    // Before the socket is closed.
    void Closed(Entry* entry);
    // Before a new connection is taken: Free when fewer than `limit` are
    // open (those cut and closing aside); else Made when the one that has
    // waited longest for its request (never one being answered) was cut to
    // make room; Full when every connection open is being answered.
    enum class Room { Free, Made, Full };
    Room MakeRoom(size_t limit);

private:
    void Loop();

    std::chrono::milliseconds m_limit;
    std::function<void()> m_onCutOff;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::unordered_set<Entry*> m_entries;
    size_t m_cut = 0;  // entries cut, not yet closed
    std::thread m_thread;
};
