// ServerLog: the access log (one line per request, appended whole) and the
// error lines (storage failures and the like, on standard error). Reopen()
// opens the access log's path again, for log rotation (SIGHUP).
//
// Access line: time client method path game entries status microseconds, e.g.
//   2026-12-24T08:40:01.123Z 203.0.113.7 GET /scoredb/ss1.php "CrystalMaze1.2" 2 200 431
// The query is never logged (nor any signing text); texts from the request
// are quoted with control characters, quotes and backslashes escaped.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

class ServerLog {
public:
    ServerLog() = default;
    ~ServerLog();
    ServerLog(const ServerLog&) = delete;
    ServerLog& operator=(const ServerLog&) = delete;

    // `path` empty: no access log; "-": standard output. False with `error`
    // when the file cannot be opened for appending.
    bool Open(const std::string& path, std::string& error);
    bool Reopen(std::string& error);

    void Access(std::string_view client, std::string_view method, std::string_view path, std::string_view game,
                size_t entries, int status, long long microseconds);
    void Error(std::string_view text);

    // The current UTC time, e.g. "2026-12-24T08:40:01.123Z".
    static std::string Now();
    // `text` in double quotes, safe on one log line.
    static std::string Quote(std::string_view text);

private:
    std::mutex m_mutex;  // guards the descriptor against Reopen
    std::string m_path;
    int m_fd = -1;
    bool m_ownsFd = false;
};
