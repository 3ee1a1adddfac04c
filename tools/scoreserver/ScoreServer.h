// ScoreServer: the HTTP side of the score service.
//
//   GET or POST /scoredb/ss1.php?~sig=...&~game=...&...   a game's submission;
//        answers "OK" once stored (also when every entry was known already)
//        or a short reason: "bad signature", "bad entry", ...
//   GET /scoredb/highscores?game=ID   the leaderboard page of one game
//   GET /scoredb/highscores[?after=ID]  the list of games, a page at a time
//   GET /healthz                      "OK" when the store is well, from what
//        the server already knows (the last commit, a periodic probe write,
//        what waits for the disk): it costs nothing and never waits
//   GET /healthz?deep=1               with "Authorization: Bearer TOKEN"
//        (admin_token): probes the store now, within the commit limit
//   GET /metrics                      counters in Prometheus' text format
//
// Event-driven (a few threads serve every connection), with hard bounds on
// connections in all (past the limit the connection waiting longest for its
// request is closed for the new one, never a queue), on requests in progress
// per client address, on the time a whole request may take, on the size of
// request line and headers together, and on the body however it is sent.
// Submissions wait for their group's commit without holding a thread, and
// at most the commit limit: then they are answered 503. It binds to loopback
// unless told otherwise.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "tools/scoreserver/ScoreRequest.h"
#include "tools/scoreserver/ScoreStore.h"

class GroupCommitter;
class PageCache;
class StoreHealth;
class ConnectionWatch;
class ServerLog;
class ServerMetrics;
struct MHD_Daemon;

struct ScoreServerSettings {
    std::string bind = "127.0.0.1";
    int port = 8080;  // 0: any free port (see Port())
    SignKeys keys;    // the game library's request texts by default
    RequestLimits limits;
    size_t maxTargetBytes = 8 * 1024;   // path and query
    size_t maxHeaderBytes = 32 * 1024;  // request line and headers together
    size_t maxBodyBytes = 16 * 1024;    // with a length or chunked
    int maxConnections = 1000;
    // Requests in progress per client address (connections kept open
    // between requests do not count); 0: no limit (behind a proxy).
    int maxConnectionsPerClient = 128;
    int idleSeconds = 5;               // a connection that sends nothing is closed
    int requestSeconds = 10;           // a whole request must arrive within
    int threads = 0;                   // serving threads; 0: one per core, 2 to 8
    int leaderboardSize = 100;
    int leaderboardCacheMillis = 1000;  // how long a page may be served again; 0: never
    int gamesPageSize = 500;            // games on one page of the list
    int commitLimitMillis = 2000;       // a submission's longest wait for its commit
    int healthProbeMillis = 5000;       // between the probe writes behind /healthz
    std::string adminToken;             // for the deep health check; empty: none
    int submissionWindowDays = 0;       // entries played longer ago are not stored; 0: any time
};

// The settings with every default: loopback, port 8080, the configured keys.
ScoreServerSettings DefaultScoreServerSettings();

class ScoreServer {
public:
    // `store` (and `log`, when given) must outlive the server.
    ScoreServer(ScoreStore& store, ScoreServerSettings settings, ServerLog* log = nullptr);
    ~ScoreServer();
    ScoreServer(const ScoreServer&) = delete;
    ScoreServer& operator=(const ScoreServer&) = delete;

    // Binds the listening socket and starts serving; false with `error`
    // when it cannot.
    bool Bind(std::string& error);
    int Port() const { return m_port; }
    // Blocks until Stop(); call after Bind.
    void Run();
    // True once Run blocks (Stop before that ends Run at once).
    bool IsRunning() const { return m_running; }
    // Ends Run (from any thread; not from a signal handler).
    void Stop();

    struct Exchange;  // one request on its way through the server

private:
    friend struct ServerCallbacks;
    void Shutdown();
    // Counts a request in progress from `client`; false when it has its
    // limit already (then nothing is counted).
    bool RequestStarted(const std::string& client);
    void RequestEnded(const std::string& client);
    long long RequestsInProgress();  // -1 without a per-address bound

    ScoreStore& m_store;
    ScoreServerSettings m_settings;
    ServerLog* m_log;
    std::unique_ptr<ServerMetrics> m_metrics;
    std::unique_ptr<GroupCommitter> m_committer;
    std::unique_ptr<StoreHealth> m_health;
    std::unique_ptr<PageCache> m_pages;      // leaderboards: dropped by every commit
    std::unique_ptr<PageCache> m_gamePages;  // the list of games: dropped when a game is new
    std::unique_ptr<ConnectionWatch> m_watch;
    MHD_Daemon* m_daemon = nullptr;
    int m_port = 0;
    std::mutex m_clientsMutex;
    std::unordered_map<std::string, int> m_inProgress;  // requests per client address
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopRequested = false;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_accepting{true};
};
