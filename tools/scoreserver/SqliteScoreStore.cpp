#include "tools/scoreserver/SqliteScoreStore.h"

#include <sqlite3.h>

namespace {

const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS scores ("
    "  game TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  score INTEGER NOT NULL,"
    "  played TEXT NOT NULL,"
    "  received TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),"
    "  UNIQUE (game, name, score, played));"
    "CREATE INDEX IF NOT EXISTS scores_rank ON scores (game, score DESC, played);";

// A prepared statement, finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return m_stmt != nullptr; }
    sqlite3_stmt* get() const { return m_stmt; }
    void BindText(int index, const std::string& text) {
        sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

std::string Column(sqlite3_stmt* stmt, int index) {
    const unsigned char* text = sqlite3_column_text(stmt, index);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, index)) : std::string();
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

}  // namespace

std::unique_ptr<SqliteScoreStore> SqliteScoreStore::Open(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    if (!Exec(db, "PRAGMA journal_mode=WAL;", error) || !Exec(db, kSchema, error)) {
        error = path + ": " + error;
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<SqliteScoreStore>(new SqliteScoreStore(db));
}

SqliteScoreStore::~SqliteScoreStore() { sqlite3_close(m_db); }

int SqliteScoreStore::Add(const std::string& game, const std::vector<ScoreEntry>& entries, std::string& error) {
    std::lock_guard lock(m_mutex);
    if (!Exec(m_db, "BEGIN IMMEDIATE;", error))
        return -1;
    int added = 0;
    {
        Statement insert(m_db,
                         "INSERT INTO scores (game, name, score, played) VALUES (?1, ?2, ?3, ?4) "
                         "ON CONFLICT (game, name, score, played) DO NOTHING;");
        for (const ScoreEntry& entry : entries) {
            if (!insert) {
                added = -1;
                break;
            }
            sqlite3_reset(insert.get());
            insert.BindText(1, game);
            insert.BindText(2, entry.name);
            sqlite3_bind_int(insert.get(), 3, entry.score);
            insert.BindText(4, entry.time);
            if (sqlite3_step(insert.get()) != SQLITE_DONE) {
                added = -1;
                break;
            }
            added += sqlite3_changes(m_db);
        }
    }
    if (added < 0) {
        error = sqlite3_errmsg(m_db);
        std::string ignored;
        Exec(m_db, "ROLLBACK;", ignored);
        return -1;
    }
    if (!Exec(m_db, "COMMIT;", error)) {
        std::string ignored;
        Exec(m_db, "ROLLBACK;", ignored);
        return -1;
    }
    return added;
}

bool SqliteScoreStore::Top(const std::string& game, int limit, std::vector<ScoreEntry>& out, std::string& error) {
    std::lock_guard lock(m_mutex);
    out.clear();
    Statement select(m_db,
                     "SELECT name, score, played FROM scores WHERE game = ?1 "
                     "ORDER BY score DESC, played ASC, name ASC LIMIT ?2;");
    if (!select) {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    select.BindText(1, game);
    sqlite3_bind_int(select.get(), 2, limit);
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW)
        out.push_back({Column(select.get(), 0), sqlite3_column_int(select.get(), 1), Column(select.get(), 2)});
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    return true;
}

bool SqliteScoreStore::Games(std::vector<std::string>& out, std::string& error) {
    std::lock_guard lock(m_mutex);
    out.clear();
    Statement select(m_db, "SELECT DISTINCT game FROM scores ORDER BY game;");
    if (!select) {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW)
        out.push_back(Column(select.get(), 0));
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    return true;
}
