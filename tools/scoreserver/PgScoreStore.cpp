#include "tools/scoreserver/PgScoreStore.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace {

// Creating the table is serialised by an advisory lock, so that servers
// starting together do not race on CREATE TABLE IF NOT EXISTS.
const char kSchema[] =
    "BEGIN;"
    "SELECT pg_advisory_xact_lock(7210316);"
    "CREATE TABLE IF NOT EXISTS scores ("
    "  id BIGSERIAL PRIMARY KEY,"
    "  game TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  score INTEGER NOT NULL,"
    "  played CHAR(14) NOT NULL,"
    "  received TIMESTAMPTZ NOT NULL DEFAULT now(),"
    "  UNIQUE (game, name, score, played));"
    "CREATE INDEX IF NOT EXISTS scores_rank ON scores (game, score DESC, played);"
    "COMMIT;";

// A result, cleared when it goes out of scope.
class Result {
public:
    explicit Result(PGresult* result) : m_result(result) {}
    ~Result() { PQclear(m_result); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* get() const { return m_result; }
    bool Is(ExecStatusType status) const { return m_result && PQresultStatus(m_result) == status; }

private:
    PGresult* m_result;
};

std::string Message(PGconn* conn) {
    std::string text = PQerrorMessage(conn);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text.empty() ? "database error" : text;
}

bool Command(PGconn* conn, const char* sql, std::string& error) {
    Result result(PQexec(conn, sql));
    if (result.Is(PGRES_COMMAND_OK) || result.Is(PGRES_TUPLES_OK))
        return true;
    error = Message(conn);
    return false;
}

}  // namespace

std::unique_ptr<PgScoreStore> PgScoreStore::Open(const std::string& conninfo, std::string& error) {
    PGconn* conn = PQconnectdb(conninfo.c_str());
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        error = conn ? Message(conn) : "out of memory";
        PQfinish(conn);
        return nullptr;
    }
    PQsetClientEncoding(conn, "UTF8");
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);  // "already exists" is no news
    if (!Command(conn, kSchema, error)) {
        std::string ignored;
        Command(conn, "ROLLBACK;", ignored);
        PQfinish(conn);
        return nullptr;
    }
    return std::unique_ptr<PgScoreStore>(new PgScoreStore(conn));
}

PgScoreStore::~PgScoreStore() { PQfinish(m_conn); }

bool PgScoreStore::Connected(std::string& error) {
    if (PQstatus(m_conn) == CONNECTION_OK)
        return true;
    PQreset(m_conn);
    if (PQstatus(m_conn) == CONNECTION_OK) {
        PQsetClientEncoding(m_conn, "UTF8");
        return true;
    }
    error = Message(m_conn);
    return false;
}

int PgScoreStore::Add(const std::string& game, const std::vector<ScoreEntry>& entries, std::string& error) {
    std::lock_guard lock(m_mutex);
    if (!Connected(error) || !Command(m_conn, "BEGIN;", error))
        return -1;
    int added = 0;
    for (const ScoreEntry& entry : entries) {
        std::string score = std::to_string(entry.score);
        const char* values[] = {game.c_str(), entry.name.c_str(), score.c_str(), entry.time.c_str()};
        Result insert(PQexecParams(m_conn,
                                   "INSERT INTO scores (game, name, score, played) VALUES ($1, $2, $3::integer, $4) "
                                   "ON CONFLICT (game, name, score, played) DO NOTHING",
                                   4, nullptr, values, nullptr, nullptr, 0));
        if (!insert.Is(PGRES_COMMAND_OK)) {
            error = Message(m_conn);
            added = -1;
            break;
        }
        added += std::atoi(PQcmdTuples(insert.get()));
    }
    std::string ignored;
    if (added < 0) {
        Command(m_conn, "ROLLBACK;", ignored);
        return -1;
    }
    if (!Command(m_conn, "COMMIT;", error)) {
        Command(m_conn, "ROLLBACK;", ignored);
        return -1;
    }
    return added;
}

bool PgScoreStore::Top(const std::string& game, int limit, std::vector<ScoreEntry>& out, std::string& error) {
    std::lock_guard lock(m_mutex);
    out.clear();
    if (!Connected(error))
        return false;
    std::string count = std::to_string(limit);
    const char* values[] = {game.c_str(), count.c_str()};
    Result select(PQexecParams(m_conn,
                               "SELECT name, score, played FROM scores WHERE game = $1 "
                               "ORDER BY score DESC, played ASC, name ASC LIMIT $2::integer",
                               2, nullptr, values, nullptr, nullptr, 0));
    if (!select.Is(PGRES_TUPLES_OK)) {
        error = Message(m_conn);
        return false;
    }
    for (int row = 0; row < PQntuples(select.get()); ++row)
        out.push_back({PQgetvalue(select.get(), row, 0), static_cast<std::int32_t>(std::atol(PQgetvalue(select.get(), row, 1))),
                       PQgetvalue(select.get(), row, 2)});
    return true;
}

bool PgScoreStore::Games(std::vector<std::string>& out, std::string& error) {
    std::lock_guard lock(m_mutex);
    out.clear();
    if (!Connected(error))
        return false;
    Result select(PQexec(m_conn, "SELECT DISTINCT game FROM scores ORDER BY game"));
    if (!select.Is(PGRES_TUPLES_OK)) {
        error = Message(m_conn);
        return false;
    }
    for (int row = 0; row < PQntuples(select.get()); ++row)
        out.push_back(PQgetvalue(select.get(), row, 0));
    return true;
}
