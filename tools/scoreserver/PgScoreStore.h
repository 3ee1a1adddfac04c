// The shared back end: a PostgreSQL database that any number of score-server
// processes use at once. Within a process one connection serves all threads;
// a lost connection is re-established on the next call.
#pragma once

#include <mutex>

#include "tools/scoreserver/ScoreStore.h"

struct pg_conn;

class PgScoreStore final : public ScoreStore {
public:
    // Connects with the libpq connection string `conninfo` and creates the
    // table when missing. Null with `error` on failure.
    static std::unique_ptr<PgScoreStore> Open(const std::string& conninfo, std::string& error);
    ~PgScoreStore() override;

    int Add(const std::string& game, const std::vector<ScoreEntry>& entries, std::string& error) override;
    bool Top(const std::string& game, int limit, std::vector<ScoreEntry>& out, std::string& error) override;
    bool Games(std::vector<std::string>& out, std::string& error) override;

private:
    explicit PgScoreStore(pg_conn* conn) : m_conn(conn) {}
    bool Connected(std::string& error);
    std::mutex m_mutex;  // one command at a time on the connection
    pg_conn* m_conn;     // owned
};
