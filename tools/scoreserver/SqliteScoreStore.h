// The embedded back end: one SQLite file. Several processes may share it
// (WAL mode, busy timeout); within a process one connection serves all threads.
#pragma once

#include <mutex>

#include "tools/scoreserver/ScoreStore.h"

struct sqlite3;

class SqliteScoreStore final : public ScoreStore {
public:
    // Opens or creates the file and its table. Null with `error` on failure.
    static std::unique_ptr<SqliteScoreStore> Open(const std::string& path, std::string& error);
    ~SqliteScoreStore() override;

    int Add(const std::string& game, const std::vector<ScoreEntry>& entries, std::string& error) override;
    bool Top(const std::string& game, int limit, std::vector<ScoreEntry>& out, std::string& error) override;
    bool Games(std::vector<std::string>& out, std::string& error) override;

private:
    explicit SqliteScoreStore(sqlite3* db) : m_db(db) {}
    std::mutex m_mutex;  // one statement at a time on the connection
    sqlite3* m_db;       // owned
};
