/*
 * Keeps score entries in one SQLite file, written through a single connection and read through a
 * pool of others. Open sets WAL mode, migrates the schema, records the identity of the files and
 * prepares the statements; the calls after that rely on all of it. AddGroup, Remove and
 * CheckWritable hold m_writeMutex, check the files before and after their transaction, and roll
 * back on failure. Top, Games and List lease a reader instead and do not take that mutex.
 */
#include "tools/scoreserver/SqliteScoreStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>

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
    // 4: the list of games as a table of its own, written in the same
    // commit as the entries (the list is read without scanning them); the
    // entries an operator removed, so that they are not stored again.
    "CREATE TABLE games (game TEXT PRIMARY KEY) WITHOUT ROWID;"
    "INSERT INTO games SELECT DISTINCT game FROM scores;"
    "CREATE TABLE removed ("
    "  game TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  score INTEGER NOT NULL,"
    "  played TEXT NOT NULL,"
    "  removed TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),"
    "  PRIMARY KEY (game, name, score, played)) WITHOUT ROWID;",
};
// Step n of the table takes a store from version n to n + 1, so a new step needs
// kScoreSchemaVersion raised with it. Steps already used by stores must stay as they are, since
// those stores will not run them again.
static_assert(sizeof kMigrations / sizeof *kMigrations == kScoreSchemaVersion);

// Stores nothing, and reports no error, when the entry was removed earlier or is already there;
// sqlite3_changes is then 0, which is how AddGroup tells new entries from repeated ones.
const char kInsert[] =
    "INSERT INTO scores (game, name, score, played) SELECT ?1, ?2, ?3, ?4 "
    "WHERE NOT EXISTS (SELECT 1 FROM removed WHERE game = ?1 AND name = ?2 AND score = ?3 AND played = ?4) "
    "ON CONFLICT (game, name, score, played) DO NOTHING;";
const char kInsertGame[] = "INSERT INTO games (game) VALUES (?1) ON CONFLICT (game) DO NOTHING;";
// The order is that of the table's primary key within one game, so the rows come out without a
// sort. Of two equal scores the one played earlier ranks first, then the name decides.
const char kTop[] =
    "SELECT name, score, played FROM scores WHERE game = ?1 ORDER BY score DESC, played ASC, name ASC LIMIT ?2;";
// Pages by name instead of by offset: the caller passes the last game it received and gets those
// sorting after it, so games added meanwhile do not shift the pages.
const char kGames[] = "SELECT game FROM games WHERE game > ?1 ORDER BY game LIMIT ?2;";
// An empty name, from or to switches its own condition off. Both time bounds are inclusive but
// compared as text: a `to` of 2026-12-24 leaves out 2026-12-24T08:40:01Z, because a longer text
// sorts after its own prefix.
const char kFilter[] =
    " WHERE game = ?1 AND (?2 = '' OR name = ?2) AND (?3 = '' OR played >= ?3) AND (?4 = '' OR played <= ?4)";

// SQLITE_TRANSIENT makes SQLite copy the text, so the string may be gone before the statement is
// stepped. Indexes start at 1 here, while those of Column start at 0.
void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// A NULL column becomes an empty string. The text is fetched before its length, because
// sqlite3_column_bytes then counts the bytes of that same UTF-8 form.
std::string Column(sqlite3_stmt* stmt, int index) {
    const unsigned char* text = sqlite3_column_text(stmt, index);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, index)) : std::string();
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    // SQLite may fail without allocating a message, so the connection's own is the fallback. A
    // message it did allocate belongs to the caller and is freed here.
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// Its own failure is dropped so that the caller's error text survives. Without an open
// transaction, ROLLBACK merely fails and changes nothing, so callers need not know how far they
// got.
void Rollback(sqlite3* db) {
    std::string ignored;
    Exec(db, "ROLLBACK;", ignored);
}

// SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection, so two threads must not
// use one at the same time: m_writeMutex guards the writer, the idle pool hands out the readers.
sqlite3* OpenConnection(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still returns a handle, which carries the message and has to be
        // closed; it is null only when memory ran out.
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

// The write lock is taken before the version is read, so of two processes starting together the
// second waits and then sees the finished schema. A store at version 2 runs kMigrations[2] and
// kMigrations[3]; one already at the newest runs no step.
bool Migrate(sqlite3* db, std::string& error) {
    if (!Exec(db, "BEGIN IMMEDIATE;", error)) return false;
    int version = IntQuery(db, "PRAGMA user_version;");
    // A first-layout store and a new file both say 0; the scores table tells them apart. The old
    // store starts at the second step, the new file at the first.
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
    // The statement is only prepared and bound here; the caller steps and finalizes it. Head and
    // tail become SQL as they are, so they must be fixed texts, with values going through the
    // parameters. Null means the prepare failed and the connection holds the message.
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

// Any early return destroys the half-built store, and the destructor closes whatever was opened by
// then.
std::unique_ptr<SqliteScoreStore> SqliteScoreStore::Open(const std::string& path, std::string& error, int readers,
                                                         bool fullSync) {
    std::unique_ptr<SqliteScoreStore> store(new SqliteScoreStore());
    store->m_path = path;
    store->m_writer = OpenConnection(path, error);
    std::string sizeLimit = "PRAGMA journal_size_limit = " + std::to_string(kWalSizeLimit) + ";";
    // The order matters: the two inserts name tables that Migrate creates, so they can be prepared
    // only after it.
    if (!store->m_writer || !Exec(store->m_writer, "PRAGMA journal_mode=WAL;", error) ||
        !Exec(store->m_writer, fullSync ? "PRAGMA synchronous=FULL;" : "PRAGMA synchronous=NORMAL;", error) ||
        !Exec(store->m_writer, sizeLimit.c_str(), error) || !Migrate(store->m_writer, error) ||
        sqlite3_prepare_v2(store->m_writer, kInsert, -1, &store->m_insert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(store->m_writer, kInsertGame, -1, &store->m_insertGame, nullptr) != SQLITE_OK) {
        // Exec, Migrate and OpenConnection fill `error` themselves; a failed prepare does not, so
        // its message is fetched here.
        if (store->m_writer && error.empty()) error = sqlite3_errmsg(store->m_writer);
        error = path + ": " + error;
        return nullptr;
    }
    // The log and its index exist while a connection is open in WAL mode.
    for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
        struct stat info {};
        if (stat(file.c_str(), &info) != 0) {
            error = file + ": cannot be found after opening";
            return nullptr;
        }
        // Device and inode identify the file even if another later takes its path. The order is
        // relied on: m_files[1] must be the log, which LogBytes and KeepWalSmall look up by index.
        store->m_files.push_back({file, info.st_dev, info.st_ino});
    }
    // Sized once, before any address is taken: the progress handler and m_idle keep pointers into
    // this vector, so it must not grow or move afterwards. At least one reader is made, even for
    // 0.
    store->m_readers.resize(static_cast<size_t>(readers < 1 ? 1 : readers));
    for (Reader& reader : store->m_readers) {
        reader.db = OpenConnection(path, error);
        if (!reader.db || sqlite3_prepare_v2(reader.db, kTop, -1, &reader.top, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(reader.db, kGames, -1, &reader.games, nullptr) != SQLITE_OK) {
            if (reader.db) error = sqlite3_errmsg(reader.db);
            error = path + ": " + error;
            return nullptr;
        }
        // SQLite calls ReadTooLong about every 1000 steps of its virtual machine while a statement
        // runs; a non-zero answer interrupts the statement, and sqlite3_step returns an error.
        sqlite3_progress_handler(reader.db, 1000, &SqliteScoreStore::ReadTooLong, &reader);
        store->m_idle.Add(&reader);
    }
    return store;
}

// Statements go before their connection, since sqlite3_close refuses one that still has any. Null
// handles are accepted by both calls, which covers a store that Open gave up on halfway.
SqliteScoreStore::~SqliteScoreStore() {
    for (Reader& reader : m_readers) {
        sqlite3_finalize(reader.top);
        sqlite3_finalize(reader.games);
        sqlite3_close(reader.db);
    }
    sqlite3_finalize(m_insert);
    sqlite3_finalize(m_insertGame);
    sqlite3_close(m_writer);
}

int SqliteScoreStore::ReadTooLong(void* reader) {
    return std::chrono::steady_clock::now() > static_cast<Reader*>(reader)->deadline ? 1 : 0;
}

// The first mismatch is remembered in m_broken, and from then on the answer is false without
// looking again, even if the file comes back. This also makes the rescue checkpoint run only once.
bool SqliteScoreStore::FilesInPlace(std::string& error) {
    if (m_broken.empty()) {
        for (const FileIdentity& file : m_files) {
            struct stat info {};
            if (stat(file.path.c_str(), &info) == 0 && info.st_dev == file.device && info.st_ino == file.inode)
                continue;
            m_broken = file.path + " was removed or replaced while the server ran; restart the server";
            // The writer still holds the files it opened: what it committed
            // (and answered) goes into the main file, which is still read
            // when the log is lost.
            sqlite3_wal_checkpoint_v2(m_writer, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
            break;
        }
    }
    if (m_broken.empty()) return true;
    error = m_broken;
    return false;
}

// A log that cannot be found counts as 0 bytes, so this back end does not return the -1 that
// stands for having no log.
long long SqliteScoreStore::LogBytes() const {
    struct stat info {};
    return stat(m_files[1].path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
}

// Runs after a commit with the write lock still held. A log of 16777215 bytes is left alone, one
// of 16777216 is emptied.
void SqliteScoreStore::KeepWalSmall() {
    struct stat info {};
    if (stat(m_files[1].path.c_str(), &info) != 0 || info.st_size < kWalRestartBytes) return;
    // Readers hold their snapshots for at most kReadMillis; waiting a
    // little for them costs less than letting the log grow.
    sqlite3_busy_timeout(m_writer, 50);
    // The result is ignored on purpose: the group is already committed, and if a reader still
    // needs the log after 50 ms, the next commit tries again. The usual timeout must be put back,
    // or later writes would give up just as early.
    sqlite3_wal_checkpoint_v2(m_writer, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(m_writer, 5000);
}

// The whole group is one transaction: every item is stored or none. After false, `added` and
// `newGame` may hold counts from a rolled back attempt and mean nothing.
bool SqliteScoreStore::AddGroup(const std::vector<PendingAdd*>& group, std::string& error) {
    std::lock_guard lock(m_writeMutex);
    if (!FilesInPlace(error)) return false;
    if (!Exec(m_writer, "BEGIN IMMEDIATE;", error)) return false;
    // The message is copied first, because the rollback replaces the connection's last error.
    auto failed = [&](sqlite3_stmt* stmt) {
        error = sqlite3_errmsg(m_writer);
        sqlite3_reset(stmt);
        Rollback(m_writer);
        return false;
    };
    for (PendingAdd* item : group) {
        item->added = 0;
        item->newGame = false;
        for (const ScoreEntry& entry : item->entries) {
            // A statement that has been stepped refuses new bindings until it is reset.
            sqlite3_reset(m_insert);
            BindText(m_insert, 1, item->game);
            BindText(m_insert, 2, entry.name);
            sqlite3_bind_int(m_insert, 3, entry.score);
            BindText(m_insert, 4, entry.time);
            if (sqlite3_step(m_insert) != SQLITE_DONE) return failed(m_insert);
            // Adds 1 for a stored entry and 0 for a repeated or removed one: three entries with
            // one repeat give 2.
            item->added += sqlite3_changes(m_writer);
        }
        // Without a new entry the game is not listed either, so a submission made up only of
        // removed entries does not bring its game back.
        if (item->added == 0) continue;
        sqlite3_reset(m_insertGame);
        BindText(m_insertGame, 1, item->game);
        if (sqlite3_step(m_insertGame) != SQLITE_DONE) return failed(m_insertGame);
        item->newGame = sqlite3_changes(m_writer) > 0;
    }
    sqlite3_reset(m_insert);
    sqlite3_reset(m_insertGame);
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail; the
    // rollback ends it.
    if (!Exec(m_writer, "COMMIT;", error)) {
        Rollback(m_writer);
        return false;
    }
    // Checked after the commit too: a file unlinked before it took the
    // rows into a file nobody will read again.
    if (!FilesInPlace(error)) return false;
    KeepWalSmall();
    return true;
}

// At most `limit` rows, best first. When the read is cut off at its deadline the result is false,
// and `out` may hold the rows read until then.
bool SqliteScoreStore::Top(const std::string& game, int limit, std::vector<ScoreEntry>& out, std::string& error) {
    out.clear();
    auto lease = m_idle.Take();
    Reader* reader = *lease;
    reader->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadMillis);
    sqlite3_stmt* select = reader->top;
    sqlite3_reset(select);
    BindText(select, 1, game);
    sqlite3_bind_int(select, 2, limit);
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW)
        out.push_back({Column(select, 0), sqlite3_column_int(select, 1), Column(select, 2)});
    // The reset ends the read and lets go of its snapshot, which would otherwise keep the log from
    // being emptied while the reader sits idle. It does not replace the error of a failed step, so
    // the message below is still the right one.
    sqlite3_reset(select);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(reader->db);
        return false;
    }
    return true;
}

bool SqliteScoreStore::Games(const std::string& after, int limit, std::vector<std::string>& out,
                             std::string& error) {
    out.clear();
    auto lease = m_idle.Take();
    Reader* reader = *lease;
    reader->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadMillis);
    sqlite3_stmt* select = reader->games;
    sqlite3_reset(select);
    BindText(select, 1, after);
    sqlite3_bind_int(select, 2, limit);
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

// Proves writing by a real commit on the one row of store_check, leaving the scores untouched.
bool SqliteScoreStore::CheckWritable(std::string& error) {
    std::lock_guard lock(m_writeMutex);
    if (!FilesInPlace(error)) return false;
    // A probe: another writer holding the file for long is news, not a wait.
    sqlite3_busy_timeout(m_writer, 1000);
    bool written = Exec(m_writer,
                        "BEGIN IMMEDIATE; UPDATE store_check SET checked = strftime('%Y-%m-%dT%H:%M:%fZ', 'now'); COMMIT;",
                        error);
    sqlite3_busy_timeout(m_writer, 5000);
    // When the UPDATE or the COMMIT fails, the transaction begun in the same text is still open
    // and has to be ended here.
    if (!written) {
        Rollback(m_writer);
        return false;
    }
    return FilesInPlace(error);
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
    // The message is read before the statement is finalized, while it still belongs to the failed
    // step.
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(reader->db);
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

// Returns how many entries were deleted, 0 when the filter matches none, and -1 on failure.
int SqliteScoreStore::Remove(const std::string& game, const EntryFilter& filter, std::string& error) {
    std::lock_guard lock(m_writeMutex);
    if (!FilesInPlace(error)) return -1;
    if (!Exec(m_writer, "BEGIN IMMEDIATE;", error)) return -1;
    // What is removed is kept as removed, then the game leaves the list
    // when nothing of it is left.
    const std::pair<std::string, std::string> steps[] = {
        {"INSERT INTO removed (game, name, score, played) SELECT game, name, score, played FROM scores",
         " ON CONFLICT (game, name, score, played) DO NOTHING;"},
        {"DELETE FROM scores", ";"},
    };
    int removed = -1;
    // The copy has to come first, as it reads the rows the second step deletes. `removed` is
    // overwritten in each round, so it ends as the count of the DELETE.
    for (const auto& [head, tail] : steps) {
        sqlite3_stmt* stmt = PrepareFiltered(m_writer, head, tail, game, filter);
        // A failed prepare is given an error code, so it takes the same way out as a failed step;
        // finalizing null does nothing.
        int rc = stmt ? sqlite3_step(stmt) : SQLITE_ERROR;
        if (rc == SQLITE_DONE) removed = sqlite3_changes(m_writer);
        else error = sqlite3_errmsg(m_writer);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            Rollback(m_writer);
            return -1;
        }
    }
    sqlite3_stmt* forget = nullptr;
    int rc = sqlite3_prepare_v2(m_writer,
                                "DELETE FROM games WHERE game = ?1 AND NOT EXISTS (SELECT 1 FROM scores WHERE game = ?1);",
                                -1, &forget, nullptr);
    if (rc == SQLITE_OK) {
        BindText(forget, 1, game);
        rc = sqlite3_step(forget);
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(m_writer);
    sqlite3_finalize(forget);
    if (rc != SQLITE_DONE || !Exec(m_writer, "COMMIT;", error)) {
        Rollback(m_writer);
        return -1;
    }
    // The removal is already committed at this point, so -1 here means it went into files no
    // longer in place, not that it was undone.
    if (!FilesInPlace(error)) return -1;
    return removed;
}
