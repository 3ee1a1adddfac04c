// The shared back end: a PostgreSQL database that any number of score-server
// processes use at once. Each process keeps a small pool of connections with
// its statements prepared; a lost connection is re-established on its next
// use. Submissions are committed in groups, several groups at a time.
#pragma once

#include <vector>

#include "tools/scoreserver/IdlePool.h"
#include "tools/scoreserver/ScoreStore.h"

struct pg_conn;

class PgScoreStore final : public ScoreStore {
public:
    // Connects `connections` times with the libpq connection string
    // `conninfo` and brings the schema up to date. Null with `error` on
    // failure.
    static std::unique_ptr<PgScoreStore> Open(const std::string& conninfo, std::string& error, int connections = 8);
    ~PgScoreStore() override;

    bool AddGroup(const std::vector<PendingAdd*>& group, std::string& error) override;
    int Writers() const override;
    bool Top(const std::string& game, int limit, std::vector<ScoreEntry>& out, std::string& error) override;
    bool Games(const std::string& after, int limit, std::vector<std::string>& out, std::string& error) override;
    bool CheckWritable(std::string& error) override;
    bool List(const std::string& game, const EntryFilter& filter, std::vector<ScoreEntry>& out,
              std::string& error) override;
    int Remove(const std::string& game, const EntryFilter& filter, std::string& error) override;

private:
    PgScoreStore() = default;

    std::vector<pg_conn*> m_connections;  // every connection, owned
    IdlePool<pg_conn*> m_idle;
};
