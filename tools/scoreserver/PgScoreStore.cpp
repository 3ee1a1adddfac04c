/*
 * Keeps the scores in PostgreSQL through libpq. Open() makes the connections, brings the schema up
 * to date on the first one and prepares the statements on each. Every later operation borrows a
 * connection from the idle pool, reconnects it if it is known to be lost, runs its SQL and turns
 * the result rows into the caller's types. Failures come back as a return value with a text in
 * `error`; the lease and the result are released on each way out.
 */
#include "tools/scoreserver/PgScoreStore.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <set>

namespace {

// The schema, one step per version, applied under an advisory lock so that
// servers starting together do not race. Version 1 is the first layout
// (without store_meta).
const char* const kMigrations[] = {
    // 1: the table, each entry once per game.
    "CREATE TABLE IF NOT EXISTS scores ("
    "  id BIGSERIAL PRIMARY KEY,"
    "  game TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  score INTEGER NOT NULL,"
    "  played CHAR(14) NOT NULL,"
    "  received TIMESTAMPTZ NOT NULL DEFAULT now(),"
    "  UNIQUE (game, name, score, played));"
    "CREATE INDEX IF NOT EXISTS scores_rank ON scores (game, score DESC, played);",
    // 2: the leaderboard index covers the whole ORDER BY; the version row,
    // also written by the check of /healthz.
    "DROP INDEX IF EXISTS scores_rank;"
    "CREATE INDEX scores_board ON scores (game, score DESC, played, name);"
    "CREATE TABLE store_meta (version INTEGER NOT NULL, checked TIMESTAMPTZ);"
    "INSERT INTO store_meta VALUES (2, NULL);",
    // 3: the SQLite store's new table layout; nothing changes here.
    "SELECT 1;",
    // 4: the list of games as a table of its own, written with the entries
    // (sorted by bytes, as the pages follow each other); the entries an
    // operator removed, so that they are not stored again.
    "CREATE TABLE games (game TEXT COLLATE \"C\" PRIMARY KEY);"
    "INSERT INTO games SELECT DISTINCT game FROM scores;"
    "CREATE TABLE removed ("
    "  game TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  score INTEGER NOT NULL,"
    "  played CHAR(14) NOT NULL,"
    "  removed TIMESTAMPTZ NOT NULL DEFAULT now(),"
    "  PRIMARY KEY (game, name, score, played));",
};
// A new migration step compiles only together with a raised schema version, since the version is
// also the number of steps.
static_assert(sizeof kMigrations / sizeof *kMigrations == kScoreSchemaVersion);

// Each connection prepares these once.
const struct {
    const char* name;
    const char* sql;
} kStatements[] = {
    // A whole group in one statement, one round trip and its own
    // transaction; the rows it stored come back to be counted.
    // The games that had no entry before come back too (last column true).
    {"zn_add",
     "WITH added AS ("
     " INSERT INTO scores (game, name, score, played) "
     " SELECT g, n, s, p FROM unnest($1::text[], $2::text[], $3::integer[], $4::text[]) AS t (g, n, s, p) "
     " WHERE NOT EXISTS (SELECT 1 FROM removed r WHERE r.game = g AND r.name = n AND r.score = s AND r.played = p) "
     " ON CONFLICT (game, name, score, played) DO NOTHING "
     " RETURNING game, name, score, played), "
     "new_games AS (INSERT INTO games (game) SELECT DISTINCT game FROM added ON CONFLICT (game) DO NOTHING "
     " RETURNING game) "
     "SELECT game, name, score::text, played::text, false FROM added "
     "UNION ALL SELECT game, '', '', '', true FROM new_games"},
    {"zn_top",
     "SELECT name, score, played FROM scores WHERE game = $1 "
     "ORDER BY score DESC, played ASC, name ASC LIMIT $2::integer"},
    {"zn_games", "SELECT game FROM games WHERE game > $1 ORDER BY game LIMIT $2::integer"},
    {"zn_check", "UPDATE store_meta SET checked = now()"},
};

// An empty $2, $3 or $4 switches its condition off, and both time bounds are inclusive. Times are
// compared as text, which works because year to second stand in fixed places: "20070620194712"
// comes before "20070621000000". Users of this text must pass game, name, from and to in that
// order.
const char kFilter[] =
    " WHERE game = $1 AND ($2 = '' OR name = $2) AND ($3 = '' OR played >= $3) AND ($4 = '' OR played <= $4)";

// A result, cleared when it goes out of scope.
class Result {
public:
    // Takes ownership of `result`, which may be null: libpq returns null when it has no memory for
    // one, and PQclear accepts it.
    explicit Result(PGresult* result) : m_result(result) {}
    ~Result() { PQclear(m_result); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* get() const { return m_result; }
    // A null result has no status and counts as a failure.
    bool Is(ExecStatusType status) const { return m_result && PQresultStatus(m_result) == status; }

private:
    PGresult* m_result;
};

std::string Message(PGconn* conn) {
    std::string text = PQerrorMessage(conn);
    // libpq ends its messages with a line break, which would spoil a log line or an answer.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text.empty() ? "database error" : text;
}

// `sql` may hold several statements separated by semicolons. PQexec stops at the first that fails
// and returns the last result, so one check covers them all.
bool Command(PGconn* conn, const char* sql, std::string& error) {
    Result result(PQexec(conn, sql));
    if (result.Is(PGRES_COMMAND_OK) || result.Is(PGRES_TUPLES_OK))
        return true;
    error = Message(conn);
    return false;
}

// Drops its own error, so that the text the caller has already saved stays the one reported. Save
// that text first: the next command replaces the connection's message.
void Rollback(PGconn* conn) {
    std::string ignored;
    Command(conn, "ROLLBACK", ignored);
}

// Gives the single value of a one-row query, or an empty string when the query failed or returned
// another number of rows.
std::string Scalar(PGconn* conn, const char* sql) {
    Result result(PQexec(conn, sql));
    return result.Is(PGRES_TUPLES_OK) && PQntuples(result.get()) == 1 ? PQgetvalue(result.get(), 0, 0) : "";
}

// Runs all outstanding steps in one transaction: either the schema reaches the current version or
// it stays as it was.
bool Migrate(PGconn* conn, std::string& error) {
    // The lock belongs to the transaction, so COMMIT or ROLLBACK releases it. A second server
    // waits here and then reads the version the first one left.
    if (!Command(conn, "BEGIN; SELECT pg_advisory_xact_lock(7210316);", error)) {
        Rollback(conn);
        return false;
    }
    // 0 stands for an empty database. Version 1 had no store_meta, so it is recognised by its
    // scores table alone.
    int version = 0;
    if (Scalar(conn, "SELECT to_regclass('store_meta') IS NOT NULL") == "t")
        version = std::atoi(Scalar(conn, "SELECT max(version) FROM store_meta").c_str());
    else if (Scalar(conn, "SELECT to_regclass('scores') IS NOT NULL") == "t")
        version = 1;
    // An older server must not work on a layout it does not know, so this ends the opening without
    // a change.
    if (version > kScoreSchemaVersion) {
        Rollback(conn);
        error = "the store has schema version " + std::to_string(version) + ", newer than this server's " +
                std::to_string(kScoreSchemaVersion);
        return false;
    }
    // kMigrations[n] leads from version n to n + 1: a store at version 2 runs the elements 2 and 3
    // and ends at 4.
    for (int step = version; step < kScoreSchemaVersion; ++step) {
        if (!Command(conn, kMigrations[step], error)) {
            Rollback(conn);
            return false;
        }
    }
    // The version is written in the same transaction as the steps, so the two cannot disagree
    // after a failure.
    std::string setVersion = "UPDATE store_meta SET version = " + std::to_string(kScoreSchemaVersion) + "; COMMIT;";
    if (!Command(conn, setVersion.c_str(), error)) {
        Rollback(conn);
        return false;
    }
    return true;
}

// Prepared statements and the client encoding belong to the session, so this must run again after
// every reconnect. The tables must exist by then, as the server checks the statements against
// them.
bool Prepare(PGconn* conn, std::string& error) {
    PQsetClientEncoding(conn, "UTF8");
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);  // "already exists" is no news
    for (const auto& statement : kStatements) {
        // No parameter types are given; the server derives them from the casts and columns in the
        // SQL.
        Result prepared(PQprepare(conn, statement.name, statement.sql, 0, nullptr));
        if (!prepared.Is(PGRES_COMMAND_OK)) {
            error = Message(conn);
            return false;
        }
    }
    return true;
}

// An array literal, built element by element: texts quoted, with \ and "
// escaped.
class ArrayLiteral {
public:
    void AddText(const std::string& text) {
        Next();
        // Quotes around every text keep an empty one valid and a player called NULL from being
        // read as a null. The texts a"b and c give {"a\"b","c"}.
        m_text += '"';
        for (char c : text) {
            if (c == '"' || c == '\\') m_text += '\\';
            m_text += c;
        }
        m_text += '"';
    }
    void AddNumber(std::int32_t number) {
        Next();
        m_text += std::to_string(number);
    }
    // Without elements this is "{}", which unnest turns into no rows.
    std::string Text() const { return m_text + "}"; }

private:
    // A size above 1 means that something follows the brace; even an empty text has left its two
    // quotes there.
    void Next() { m_text += m_text.size() > 1 ? "," : ""; }
    std::string m_text = "{";
};

// One stored row, as the key the group's entries are matched against.
std::string RowKey(const std::string& game, const std::string& name, const std::string& score,
                   const std::string& played) {
    // PostgreSQL texts cannot contain a zero byte, so it separates the parts clearly: "ab" with
    // "c" and "a" with "bc" give different keys.
    return game + '\0' + name + '\0' + score + '\0' + played;
}

// Expects the columns name, score and played in this order.
std::vector<ScoreEntry> Rows(PGresult* result) {
    std::vector<ScoreEntry> out;
    for (int row = 0; row < PQntuples(result); ++row)
        out.push_back({PQgetvalue(result, row, 0), static_cast<std::int32_t>(std::atol(PQgetvalue(result, row, 1))),
                       PQgetvalue(result, row, 2)});
    return out;
}

// `conn`, connected again first when it was lost; null with `error` when the
// server cannot be reached.
PGconn* Connected(PGconn* conn, std::string& error) {
    // PQstatus sends nothing; it tells what the last call found. A link that broke while idle is
    // therefore noticed by the operation that fails on it, and the next one to borrow the
    // connection gets here and resets it.
    if (PQstatus(conn) == CONNECTION_OK) return conn;
    // Reconnects within the same PGconn, so the pointers in the pool and in m_connections stay
    // valid.
    PQreset(conn);
    if (PQstatus(conn) == CONNECTION_OK && Prepare(conn, error)) return conn;
    if (error.empty()) error = Message(conn);
    return nullptr;
}

}  // namespace

std::unique_ptr<PgScoreStore> PgScoreStore::Open(const std::string& conninfo, std::string& error, int connections) {
    std::unique_ptr<PgScoreStore> store(new PgScoreStore());
    // At least two connections, so that Writers() is never 0 and one is left for reading.
    for (int i = 0; i < (connections < 2 ? 2 : connections); ++i) {
        PGconn* conn = PQconnectdb(conninfo.c_str());
        if (!conn) {
            error = "out of memory";
            return nullptr;
        }
        // Stored before its status is checked: a failed connection must be finished as well, and
        // the store's destructor does that on the early returns.
        store->m_connections.push_back(conn);
        store->m_idle.Add(conn);
        if (PQstatus(conn) != CONNECTION_OK) {
            error = Message(conn);
            return nullptr;
        }
        PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
        // Once is enough for the database, but it must come before the first Prepare, whose
        // statements name the tables.
        if (i == 0 && !Migrate(conn, error)) return nullptr;
        if (!Prepare(conn, error)) return nullptr;
    }
    return store;
}

PgScoreStore::~PgScoreStore() {
    // The pool holds only copies of these pointers, so no lease may be out any more.
    for (PGconn* conn : m_connections) PQfinish(conn);
}

// Half of the connections, rounded down, so that commits leave the others to readers: 5
// connections give 2 writers.
int PgScoreStore::Writers() const { return static_cast<int>(m_connections.size() / 2); }

bool PgScoreStore::AddGroup(const std::vector<PendingAdd*>& group, std::string& error) {
    // Four parallel arrays: the elements at one position make up one row, so each entry must add
    // to all four.
    ArrayLiteral games, names, scores, times;
    for (const PendingAdd* item : group) {
        for (const ScoreEntry& entry : item->entries) {
            games.AddText(item->game);
            names.AddText(entry.name);
            scores.AddNumber(entry.score);
            times.AddText(entry.time);
        }
    }
    std::string values[] = {games.Text(), names.Text(), scores.Text(), times.Text()};
    const char* texts[] = {values[0].c_str(), values[1].c_str(), values[2].c_str(), values[3].c_str()};
    // Borrowed only after the arrays are built, to keep the connection out of the pool no longer
    // than needed.
    auto lease = m_idle.Take();
    PGconn* conn = Connected(*lease, error);
    if (!conn) return false;
    Result insert(PQexecPrepared(conn, "zn_add", 4, texts, nullptr, nullptr, 0));
    // The single statement stores all or nothing, so on failure no entry of the group is in, and
    // `added` and `newGame` are left untouched.
    if (!insert.Is(PGRES_TUPLES_OK)) {
        error = Message(conn);
        return false;
    }
    // Each stored row counts for the first submission that sent it, as if
    // they had been stored one after the other.
    std::multiset<std::string> stored;
    std::set<std::string> newGames;
    for (int row = 0; row < PQntuples(insert.get()); ++row) {
        // Rows from new_games carry only the game's name and must not be counted as entries.
        if (PQgetvalue(insert.get(), row, 4)[0] == 't') {
            newGames.insert(PQgetvalue(insert.get(), row, 0));
            continue;
        }
        stored.insert(RowKey(PQgetvalue(insert.get(), row, 0), PQgetvalue(insert.get(), row, 1),
                             PQgetvalue(insert.get(), row, 2), PQgetvalue(insert.get(), row, 3)));
    }
    for (PendingAdd* item : group) {
        item->added = 0;
        // erase() finds the name once, so only the first submission of the group for a new game
        // gets the flag.
        item->newGame = newGames.erase(item->game) > 0;
        for (const ScoreEntry& entry : item->entries) {
            auto found = stored.find(RowKey(item->game, entry.name, std::to_string(entry.score), entry.time));
            // Not stored by this statement: the entry was there before, was removed by an
            // operator, or was counted for an earlier submission. If two submissions send the same
            // new entry, one row comes back; the first gets `added` 1, the second 0.
            if (found == stored.end()) continue;
            stored.erase(found);
            ++item->added;
        }
    }
    return true;
}

bool PgScoreStore::Top(const std::string& game, int limit, std::vector<ScoreEntry>& out, std::string& error) {
    // Cleared first, so a failure never leaves old rows with the caller.
    out.clear();
    auto lease = m_idle.Take();
    PGconn* conn = Connected(*lease, error);
    if (!conn) return false;
    std::string count = std::to_string(limit);
    const char* values[] = {game.c_str(), count.c_str()};
    Result select(PQexecPrepared(conn, "zn_top", 2, values, nullptr, nullptr, 0));
    if (!select.Is(PGRES_TUPLES_OK)) {
        error = Message(conn);
        return false;
    }
    out = Rows(select.get());
    return true;
}

bool PgScoreStore::Games(const std::string& after, int limit, std::vector<std::string>& out, std::string& error) {
    out.clear();
    auto lease = m_idle.Take();
    PGconn* conn = Connected(*lease, error);
    if (!conn) return false;
    std::string count = std::to_string(limit);
    const char* values[] = {after.c_str(), count.c_str()};
    // Pages continue after a name, not at an offset, so games added in the meantime do not make a
    // page repeat or skip others.
    Result select(PQexecPrepared(conn, "zn_games", 2, values, nullptr, nullptr, 0));
    if (!select.Is(PGRES_TUPLES_OK)) {
        error = Message(conn);
        return false;
    }
    for (int row = 0; row < PQntuples(select.get()); ++row)
        out.push_back(PQgetvalue(select.get(), row, 0));
    return true;
}

// Updates a real row, because a database that accepts only reads would still pass a SELECT.
bool PgScoreStore::CheckWritable(std::string& error) {
    auto lease = m_idle.Take();
    PGconn* conn = Connected(*lease, error);
    if (!conn) return false;
    Result check(PQexecPrepared(conn, "zn_check", 0, nullptr, nullptr, nullptr, 0));
    if (!check.Is(PGRES_COMMAND_OK)) {
        error = Message(conn);
        return false;
    }
    return true;
}

bool PgScoreStore::List(const std::string& game, const EntryFilter& filter, std::vector<ScoreEntry>& out,
                        std::string& error) {
    out.clear();
    auto lease = m_idle.Take();
    PGconn* conn = Connected(*lease, error);
    if (!conn) return false;
    // The filter's values travel as parameters and never become part of the SQL text.
    std::string sql = std::string("SELECT name, score, played FROM scores") + kFilter + " ORDER BY played, name, score";
    const char* values[] = {game.c_str(), filter.name.c_str(), filter.from.c_str(), filter.to.c_str()};
    Result select(PQexecParams(conn, sql.c_str(), 4, nullptr, values, nullptr, nullptr, 0));
    if (!select.Is(PGRES_TUPLES_OK)) {
        error = Message(conn);
        return false;
    }
    out = Rows(select.get());
    return true;
}

int PgScoreStore::Remove(const std::string& game, const EntryFilter& filter, std::string& error) {
    auto lease = m_idle.Take();
    PGconn* conn = Connected(*lease, error);
    if (!conn) return -1;
    // What is removed is kept as removed, in the same statement; then the
    // game leaves the list when nothing of it is left.
    std::string sql = std::string("WITH gone AS (DELETE FROM scores") + kFilter +
                      " RETURNING game, name, score, played), kept AS (INSERT INTO removed (game, name, score, played)"
                      " SELECT game, name, score, played FROM gone ON CONFLICT (game, name, score, played) DO NOTHING)"
                      " SELECT count(*) FROM gone";
    const char* values[] = {game.c_str(), filter.name.c_str(), filter.from.c_str(), filter.to.c_str()};
    // Both deletes share a transaction, so the list of games never shows the state between them.
    if (!Command(conn, "BEGIN", error)) return -1;
    Result removed(PQexecParams(conn, sql.c_str(), 4, nullptr, values, nullptr, nullptr, 0));
    if (!removed.Is(PGRES_TUPLES_OK)) {
        error = Message(conn);
        Rollback(conn);
        return -1;
    }
    // A statement of its own, since the parts of a WITH query all see the table as it was at the
    // start and would still find the deleted rows. Only the first of `values`, the game, is
    // passed.
    Result forget(PQexecParams(conn, "DELETE FROM games WHERE game = $1 AND NOT EXISTS (SELECT 1 FROM scores WHERE game = $1)",
                               1, nullptr, values, nullptr, nullptr, 0));
    if (!forget.Is(PGRES_COMMAND_OK) || !Command(conn, "COMMIT", error)) {
        // When the delete failed, COMMIT was not sent and `error` is still empty. The message has
        // to be fetched before the rollback replaces it.
        if (error.empty()) error = Message(conn);
        Rollback(conn);
        return -1;
    }
    // count(*) yields one row even when nothing matched, so the answer is then 0, distinct from -1
    // for a failure.
    return std::atoi(PQgetvalue(removed.get(), 0, 0));
}
