/*
 * Keeps high scores in one SQLite file. Open() sets up a writer connection, migrates the schema
 * through it and only then prepares the readers, whose statements need the finished table.
 * AddGroup(), Remove() and CheckWritable() share the writer under m_writeMutex, while Top(),
 * Games() and List() each borrow a reader from m_idle. Connections are opened without SQLite's own
 * mutex, so this split is what keeps two threads off one connection. Writes also compare the path
 * with the device and inode noted at opening, and fail when the file is no longer there.
 */
#include "tools/scoreserver/SqliteScoreStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// The schema, one step per version; a store is brought from its version to
// the newest in one transaction. Version 1 is the first layout (its stores
// carry user_version 0).
const char* const kMigrations[] = {
    // 1: the table, each entry once per game.
    "CREATE TABLE IF NOT EXISTS scores ("
    "  game TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  score INTEGER NOT NULL,"
    "  played TEXT NOT NULL,"
    "  received TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),"
    "  UNIQUE (game, name, score, played));"
    "CREATE INDEX IF NOT EXISTS scores_rank ON scores (game, score DESC, played);",
    // 2: the leaderboard index covers the whole ORDER BY (ties sort by name
    // without a sort step); a row for the write check of /healthz.
    "DROP INDEX IF EXISTS scores_rank;"
    "CREATE INDEX scores_board ON scores (game, score DESC, played, name);"
    "CREATE TABLE store_check (id INTEGER PRIMARY KEY CHECK (id = 1), checked TEXT NOT NULL);"
    "INSERT INTO store_check VALUES (1, '');",
    // 3: the entries are kept in leaderboard order as the table itself (one
    // B-tree a submission writes, where the rows, their uniqueness and the
    // board index took three).
    "CREATE TABLE scores_ordered ("
    "  game TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  score INTEGER NOT NULL,"
    "  played TEXT NOT NULL,"
    "  received TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),"
    "  PRIMARY KEY (game, score DESC, played, name)) WITHOUT ROWID;"
    "INSERT INTO scores_ordered (game, name, score, played, received)"
    "  SELECT game, name, score, played, received FROM scores;"
    "DROP TABLE scores;"
    "ALTER TABLE scores_ordered RENAME TO scores;",
};
// Element i takes a store from version i to i + 1, so a new step goes at the end and the constant
// rises with it.
static_assert(sizeof kMigrations / sizeof *kMigrations == kScoreSchemaVersion);

// The conflict target must name the same columns as the primary key, in whatever order; a repeated
// submission is then skipped without an error.
const char kInsert[] =
    "INSERT INTO scores (game, name, score, played) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (game, name, score, played) DO NOTHING;";
// The order is that of the primary key after its first column, so the top rows come straight from
// the table with no sort.
const char kTop[] =
    "SELECT name, score, played FROM scores WHERE game = ?1 ORDER BY score DESC, played ASC, name ASC LIMIT ?2;";
const char kGames[] = "SELECT DISTINCT game FROM scores ORDER BY game;";
// An empty parameter turns its condition off: with only ?3 given, each entry of the game from that
// time on matches. Times are compared as text, so bounds and stored values need one layout whose
// text order is time order.
const char kFilter[] =
    " WHERE game = ?1 AND (?2 = '' OR name = ?2) AND (?3 = '' OR played >= ?3) AND (?4 = '' OR played <= ?4)";

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so `text` may go away before the statement
    // runs. An empty string still has a non-null pointer and binds as '', not NULL, which the
    // tests in kFilter depend on.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string Column(sqlite3_stmt* stmt, int index) {
    const unsigned char* text = sqlite3_column_text(stmt, index);
    // The length is asked for after the text, as the conversion to text can change it; a NULL
    // column becomes an empty string.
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

void Rollback(sqlite3* db) {
    // A separate string, so that a failing ROLLBACK, for instance when no transaction is open,
    // does not overwrite the error that led here.
    std::string ignored;
    Exec(db, "ROLLBACK;", ignored);
}

sqlite3* OpenConnection(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand out a connection even when opening fails. Its message must be read
        // before the close, and the close is needed all the same.
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    return db;
}

int IntQuery(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

bool Migrate(sqlite3* db, std::string& error) {
    // Takes the write lock before the version is read, so that of two processes starting on one
    // file the second waits and then sees the migrated version.
    if (!Exec(db, "BEGIN IMMEDIATE;", error)) return false;
    int version = IntQuery(db, "PRAGMA user_version;");
    // A version 1 store also carries user_version 0; the table tells it from a new file. It then
    // starts at kMigrations[1], a new file at kMigrations[0].
    if (version == 0 && IntQuery(db, "SELECT count(*) FROM sqlite_master WHERE name = 'scores';") > 0) version = 1;
    if (version > kScoreSchemaVersion) {
        Rollback(db);
        error = "the store has schema version " + std::to_string(version) + ", newer than this server's " +
                std::to_string(kScoreSchemaVersion);
        return false;
    }
    for (int step = version; step < kScoreSchemaVersion; ++step) {
        if (!Exec(db, kMigrations[step], error)) {
            Rollback(db);
            return false;
        }
    }
    std::string setVersion = "PRAGMA user_version = " + std::to_string(kScoreSchemaVersion) + ";";
    if (!Exec(db, setVersion.c_str(), error) || !Exec(db, "COMMIT;", error)) {
        Rollback(db);
        return false;
    }
    return true;
}

// Runs a statement with the filter's four parameters bound.
sqlite3_stmt* PrepareFiltered(sqlite3* db, const std::string& head, const std::string& tail, const std::string& game,
                              const EntryFilter& filter) {
    std::string sql = head + kFilter + tail;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return nullptr;
    BindText(stmt, 1, game);
    BindText(stmt, 2, filter.name);
    BindText(stmt, 3, filter.from);
    BindText(stmt, 4, filter.to);
    return stmt;
}

}  // namespace

std::unique_ptr<SqliteScoreStore> SqliteScoreStore::Open(const std::string& path, std::string& error, int readers,
                                                         bool fullSync) {
    std::unique_ptr<SqliteScoreStore> store(new SqliteScoreStore());
    store->m_path = path;
    store->m_writer = OpenConnection(path, error);
    if (!store->m_writer || !Exec(store->m_writer, "PRAGMA journal_mode=WAL;", error) ||
        !Exec(store->m_writer, fullSync ? "PRAGMA synchronous=FULL;" : "PRAGMA synchronous=NORMAL;", error) ||
        !Migrate(store->m_writer, error) ||
        sqlite3_prepare_v2(store->m_writer, kInsert, -1, &store->m_insert, nullptr) != SQLITE_OK) {
        // The prepare is the one step above that leaves `error` alone. On a failed return the
        // destructor closes what was opened so far.
        if (store->m_writer && error.empty()) error = sqlite3_errmsg(store->m_writer);
        error = path + ": " + error;
        return nullptr;
    }
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        error = path + ": cannot be found after opening";
        return nullptr;
    }
    store->m_device = info.st_dev;
    store->m_inode = info.st_ino;
    // Sized once, before m_idle gets pointers to the elements: growing the vector later would
    // leave them dangling.
    store->m_readers.resize(static_cast<size_t>(readers < 1 ? 1 : readers));
    for (Reader& reader : store->m_readers) {
        reader.db = OpenConnection(path, error);
        if (!reader.db || sqlite3_prepare_v2(reader.db, kTop, -1, &reader.top, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(reader.db, kGames, -1, &reader.games, nullptr) != SQLITE_OK) {
            if (reader.db) error = sqlite3_errmsg(reader.db);
            error = path + ": " + error;
            return nullptr;
        }
        store->m_idle.Add(&reader);
    }
    return store;
}

SqliteScoreStore::~SqliteScoreStore() {
    for (Reader& reader : m_readers) {
        // Statements go first, since sqlite3_close refuses a connection that still has some; null
        // ones from a failed Open() are accepted.
        sqlite3_finalize(reader.top);
        sqlite3_finalize(reader.games);
        sqlite3_close(reader.db);
    }
    sqlite3_finalize(m_insert);
    sqlite3_close(m_writer);
}

bool SqliteScoreStore::FileInPlace(std::string& error) const {
    struct stat info {};
    if (stat(m_path.c_str(), &info) == 0 && info.st_dev == m_device && info.st_ino == m_inode) return true;
    error = m_path + " was removed or replaced while the server ran";
    return false;
}

// One transaction holds the whole group, so it is committed or rolled back as a unit; a vanished
// file gives false even after the commit. The counts in `added` hold only when this returns true.
bool SqliteScoreStore::AddGroup(const std::vector<PendingAdd*>& group, std::string& error) {
    std::lock_guard lock(m_writeMutex);
    if (!Exec(m_writer, "BEGIN IMMEDIATE;", error)) return false;
    for (PendingAdd* item : group) {
        item->added = 0;
        for (const ScoreEntry& entry : item->entries) {
            sqlite3_reset(m_insert);
            BindText(m_insert, 1, item->game);
            BindText(m_insert, 2, entry.name);
            sqlite3_bind_int(m_insert, 3, entry.score);
            BindText(m_insert, 4, entry.time);
            if (sqlite3_step(m_insert) != SQLITE_DONE) {
                // Read before the reset and the rollback, which can replace the connection's
                // message.
                error = sqlite3_errmsg(m_writer);
                sqlite3_reset(m_insert);
                Rollback(m_writer);
                return false;
            }
            item->added += sqlite3_changes(m_writer);
        }
    }
    sqlite3_reset(m_insert);
    if (!Exec(m_writer, "COMMIT;", error)) {
        Rollback(m_writer);
        return false;
    }
    // Checked after the commit: a file unlinked before it took the rows
    // into a file nobody will read again.
    return FileInPlace(error);
}

bool SqliteScoreStore::Top(const std::string& game, int limit, std::vector<ScoreEntry>& out, std::string& error) {
    out.clear();
    // `lease` must live until the last use of the statement and of the error message, since the
    // connection may serve one thread at a time.
    auto lease = m_idle.Take();
    Reader* reader = *lease;
    sqlite3_stmt* select = reader->top;
    sqlite3_reset(select);
    BindText(select, 1, game);
    sqlite3_bind_int(select, 2, limit);
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW)
        out.push_back({Column(select, 0), sqlite3_column_int(select, 1), Column(select, 2)});
    sqlite3_reset(select);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(reader->db);
        return false;
    }
    return true;
}

bool SqliteScoreStore::Games(std::vector<std::string>& out, std::string& error) {
    out.clear();
    auto lease = m_idle.Take();
    Reader* reader = *lease;
    sqlite3_stmt* select = reader->games;
    sqlite3_reset(select);
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW)
        out.push_back(Column(select, 0));
    sqlite3_reset(select);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(reader->db);
        return false;
    }
    return true;
}

bool SqliteScoreStore::CheckWritable(std::string& error) {
    std::lock_guard lock(m_writeMutex);
    if (!FileInPlace(error)) return false;
    // A real write to the single row from migration 2, as opening a transaction alone would not
    // show that the disk takes data.
    if (!Exec(m_writer,
              "BEGIN IMMEDIATE; UPDATE store_check SET checked = strftime('%Y-%m-%dT%H:%M:%fZ', 'now'); COMMIT;",
              error)) {
        Rollback(m_writer);
        return false;
    }
    return FileInPlace(error);
}

bool SqliteScoreStore::List(const std::string& game, const EntryFilter& filter, std::vector<ScoreEntry>& out,
                            std::string& error) {
    out.clear();
    auto lease = m_idle.Take();
    Reader* reader = *lease;
    sqlite3_stmt* select =
        PrepareFiltered(reader->db, "SELECT name, score, played FROM scores", " ORDER BY played, name, score;", game,
                        filter);
    if (!select) {
        error = sqlite3_errmsg(reader->db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW)
        out.push_back({Column(select, 0), sqlite3_column_int(select, 1), Column(select, 2)});
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(reader->db);
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

int SqliteScoreStore::Remove(const std::string& game, const EntryFilter& filter, std::string& error) {
    std::lock_guard lock(m_writeMutex);
    sqlite3_stmt* remove = PrepareFiltered(m_writer, "DELETE FROM scores", ";", game, filter);
    if (!remove) {
        error = sqlite3_errmsg(m_writer);
        return -1;
    }
    int rc = sqlite3_step(remove);
    // A single DELETE is its own transaction, so a failed one removes nothing. 0 means no match
    // and -1 an error; with all three filters empty the game's entries all go.
    int removed = rc == SQLITE_DONE ? sqlite3_changes(m_writer) : -1;
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(m_writer);
    sqlite3_finalize(remove);
    if (removed >= 0 && !FileInPlace(error)) return -1;
    return removed;
}
