#include "platform/win32/RegistryDatabase.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/win32/Registry.h"

namespace {

// Waits this long for another thread or process that holds the write lock.
constexpr int kBusyTimeoutMs = 5000;

const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS reg_keys("
    "  path TEXT PRIMARY KEY COLLATE NOCASE) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS reg_values("
    "  key_path TEXT NOT NULL COLLATE NOCASE,"
    "  name TEXT NOT NULL COLLATE NOCASE,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  PRIMARY KEY(key_path, name)) WITHOUT ROWID;"
    "PRAGMA user_version = 1;";

std::string NonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeFolder()
{
    std::string home = NonEmptyEnv("HOME");
    if (!home.empty())
        return home;
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return std::string();
}

// Says once per process that settings are not being kept, and why.
void ReportUnusable(const std::string& path, const char* why)
{
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true))
        std::fprintf(stderr, "zngame: settings registry \"%s\" cannot be used (%s); settings are not kept\n",
                     path.c_str(), why);
}

// One statement; finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return m_stmt != nullptr; }
    Statement& Text(int index, const std::string& text)
    {
        if (m_stmt)
            sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Blob(int index, const std::string& bytes)
    {
        if (m_stmt)
            sqlite3_bind_blob(m_stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Int(int index, sqlite3_int64 value)
    {
        if (m_stmt)
            sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int Step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    sqlite3_stmt* Get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

bool Exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A write transaction, taken at once (BEGIN IMMEDIATE) so that the busy
// timeout covers waiting for other writers; rolled back unless committed.
class WriteTransaction {
public:
    explicit WriteTransaction(sqlite3* db) : m_db(db), m_open(db && Exec(db, "BEGIN IMMEDIATE")) {}
    ~WriteTransaction()
    {
        if (m_open)
            Exec(m_db, "ROLLBACK");
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool Ok() const { return m_open; }
    bool Commit()
    {
        if (!m_open || !Exec(m_db, "COMMIT"))
            return false;
        m_open = false;
        return true;
    }

private:
    sqlite3* m_db;
    bool m_open;
};

// Brings a fresh connection into use: busy timeout, WAL, the tables.
// SQLITE_OK, or the code of the step that failed (with `why`).
int Prepare(sqlite3* db, std::string& why)
{
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    auto failed = [&](int code) {
        why = sqlite3_errmsg(db);
        return code == SQLITE_OK ? SQLITE_ERROR : code;
    };
    int code = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return failed(code);
    Statement tables(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('reg_keys', 'reg_values')");
    code = tables.Step();
    if (code != SQLITE_ROW)
        return failed(code);
    if (sqlite3_column_int(tables.Get(), 0) == 2)
        return SQLITE_OK;
    WriteTransaction create(db);
    if (!create.Ok() || !Exec(db, kSchema) || !create.Commit())
        return failed(sqlite3_errcode(db));
    return SQLITE_OK;
}

bool IsBusy(int code)
{
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Prepares a connection made on a file that another process may be making
// at the same moment. Switching a new file to WAL takes a lock that SQLite
// does not wait for in the busy handler (waiting there could deadlock), so a
// second process arriving meanwhile is told "database is locked" at once.
// Such a refusal is tried again until the busy timeout has passed.
int PrepareWhileOthersMayToo(sqlite3* db, std::string& why)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    std::chrono::milliseconds pause(1);
    for (;;) {
        const int code = Prepare(db, why);
        if (!IsBusy(code) || std::chrono::steady_clock::now() >= deadline)
            return code;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

// This thread's connection to the registry file. A connection inherited
// through fork() belongs to the parent process: it is neither used nor closed.
struct Connection {
    sqlite3* db = nullptr;
    std::string path;
    pid_t owner = 0;

    void Drop()
    {
        if (db && owner == getpid())
            sqlite3_close_v2(db);
        db = nullptr;
        path.clear();
    }
};

// The connection lives on the heap behind a plain pointer, so that it can
// still be reached while the thread (or, for the main thread, the program)
// is ending: destructors of static objects may write settings after this
// thread's own destructors have run. The closer ends it when the thread
// ends; a connection made after that is left for the process's end to close.
thread_local Connection* t_connection = nullptr;
thread_local bool t_ending = false;

struct ConnectionCloser {
    ~ConnectionCloser()
    {
        t_ending = true;
        if (t_connection) {
            t_connection->Drop();
            delete t_connection;
            t_connection = nullptr;
        }
    }
};
thread_local ConnectionCloser t_closer;

Connection& ThisThreadsConnection()
{
    if (!t_connection) {
        t_connection = new Connection;
        if (!t_ending)
            (void)&t_closer;  // registers the closer for this thread
    }
    return *t_connection;
}

// The connection to the registry file as it is named now, or null when the
// file cannot be used. A failed open is tried again at the next call.
sqlite3* Database()
{
    Connection& c = ThisThreadsConnection();
    if (c.db && c.owner != getpid()) {
        c.db = nullptr;  // the parent's; forget it without closing
        c.path.clear();
    }
    const std::string path = RegistryFilePath();
    if (c.db && c.path == path)
        return c.db;
    c.Drop();
    if (path.empty()) {
        ReportUnusable(path, "no home folder");
        return nullptr;
    }
    std::error_code ignored;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ignored);
    sqlite3* db = nullptr;
    std::string why;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        ReportUnusable(path, why.c_str());
        return nullptr;
    }
    if (PrepareWhileOthersMayToo(db, why) != SQLITE_OK) {
        sqlite3_close_v2(db);
        ReportUnusable(path, why.c_str());
        return nullptr;
    }
    c.db = db;
    c.path = path;
    c.owner = getpid();
    return db;
}

// 1: exists, 0: does not, -1: the storage failed.
int KeyRow(sqlite3* db, const std::string& path)
{
    if (path.empty())
        return 1;
    Statement find(db, "SELECT 1 FROM reg_keys WHERE path = ?1");
    switch (find.Text(1, path).Step()) {
    case SQLITE_ROW: return 1;
    case SQLITE_DONE: return 0;
    default: return -1;
    }
}

LONG ReadValue(sqlite3* db, const std::string& path, const std::string& name, DWORD& type, std::string& data)
{
    Statement get(db, "SELECT type, data FROM reg_values WHERE key_path = ?1 AND name = ?2");
    if (get.Text(1, path).Text(2, name).Step() != SQLITE_ROW)
        return ERROR_FILE_NOT_FOUND;
    type = static_cast<DWORD>(sqlite3_column_int64(get.Get(), 0));
    const void* bytes = sqlite3_column_blob(get.Get(), 1);
    const int size = sqlite3_column_bytes(get.Get(), 1);
    data.assign(static_cast<const char*>(bytes ? bytes : ""), static_cast<size_t>(size));
    return ERROR_SUCCESS;
}

}  // namespace

std::string RegistryFilePath()
{
    std::string path = NonEmptyEnv("ZN_REGISTRY");
    if (!path.empty())
        return path;
    std::string config = NonEmptyEnv("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') {  // relative values are to be ignored
        const std::string home = HomeFolder();
        if (home.empty())
            return std::string();
        config = home + "/.config";
    }
    return config + "/zngame/registry.db";
}

namespace registry_db {

LONG KeyExists(const std::string& path, bool& exists)
{
    exists = path.empty();
    if (exists)
        return ERROR_SUCCESS;
    sqlite3* db = Database();
    if (!db)
        return ERROR_REGISTRY_IO_FAILED;
    const int row = KeyRow(db, path);
    exists = row == 1;
    return row < 0 ? ERROR_REGISTRY_IO_FAILED : ERROR_SUCCESS;
}

LONG CreateKey(const std::string& path, bool& created)
{
    created = false;
    if (path.empty())
        return ERROR_SUCCESS;
    sqlite3* db = Database();
    if (!db)
        return ERROR_REGISTRY_IO_FAILED;
    // An existing key opens with a read, which never waits for writers.
    if (KeyRow(db, path) == 1)
        return ERROR_SUCCESS;
    WriteTransaction write(db);
    if (!write.Ok())
        return ERROR_REGISTRY_IO_FAILED;
    const int row = KeyRow(db, path);
    if (row < 0)
        return ERROR_REGISTRY_IO_FAILED;
    if (row == 0) {
        // Every key on the way down, the new one last.
        for (size_t end = path.find('\\'); ; end = path.find('\\', end + 1)) {
            Statement insert(db, "INSERT OR IGNORE INTO reg_keys(path) VALUES(?1)");
            if (insert.Text(1, path.substr(0, end)).Step() != SQLITE_DONE)
                return ERROR_REGISTRY_IO_FAILED;
            if (end == std::string::npos)
                break;
        }
    }
    if (!write.Commit())
        return ERROR_REGISTRY_IO_FAILED;
    created = row == 0;
    return ERROR_SUCCESS;
}

LONG DeleteKey(const std::string& path)
{
    if (path.empty())
        return ERROR_ACCESS_DENIED;
    sqlite3* db = Database();
    WriteTransaction write(db);
    if (!write.Ok())
        return ERROR_REGISTRY_IO_FAILED;
    const int row = KeyRow(db, path);
    if (row < 0)
        return ERROR_REGISTRY_IO_FAILED;
    if (row == 0)
        return ERROR_FILE_NOT_FOUND;
    // Subkeys sort between "path\" and "path]" (']' follows '\'), whatever
    // their letters, under the column's NOCASE order.
    Statement children(db, "SELECT 1 FROM reg_keys WHERE path > ?1 AND path < ?2 LIMIT 1");
    switch (children.Text(1, path + "\\").Text(2, path + "]").Step()) {
    case SQLITE_ROW: return ERROR_ACCESS_DENIED;
    case SQLITE_DONE: break;
    default: return ERROR_REGISTRY_IO_FAILED;
    }
    Statement values(db, "DELETE FROM reg_values WHERE key_path = ?1");
    Statement key(db, "DELETE FROM reg_keys WHERE path = ?1");
    if (values.Text(1, path).Step() != SQLITE_DONE || key.Text(1, path).Step() != SQLITE_DONE ||
        !write.Commit())
        return ERROR_REGISTRY_IO_FAILED;
    return ERROR_SUCCESS;
}

LONG DeleteTree(const std::string& path, bool keepKey)
{
    sqlite3* db = Database();
    WriteTransaction write(db);
    if (!write.Ok())
        return ERROR_REGISTRY_IO_FAILED;
    const int row = KeyRow(db, path);
    if (row < 0)
        return ERROR_REGISTRY_IO_FAILED;
    if (row == 0)
        return ERROR_FILE_NOT_FOUND;
    // Below the root every key is a descendant; elsewhere they sort between
    // "path\" and "path]" (see DeleteKey).
    const bool root = path.empty();
    Statement values(db, root ? "DELETE FROM reg_values"
                              : "DELETE FROM reg_values WHERE key_path = ?1 OR (key_path > ?2 AND key_path < ?3)");
    Statement keys(db, root ? "DELETE FROM reg_keys" : "DELETE FROM reg_keys WHERE path > ?2 AND path < ?3");
    Statement self(db, "DELETE FROM reg_keys WHERE path = ?1");
    for (Statement* s : {&values, &keys, &self})
        if (!root)
            s->Text(1, path).Text(2, path + "\\").Text(3, path + "]");
    if (values.Step() != SQLITE_DONE || keys.Step() != SQLITE_DONE ||
        (!keepKey && !root && self.Step() != SQLITE_DONE) || !write.Commit())
        return ERROR_REGISTRY_IO_FAILED;
    return ERROR_SUCCESS;
}

LONG SetValues(const std::string& path, const std::vector<Value>& values)
{
    sqlite3* db = Database();
    WriteTransaction write(db);
    if (!write.Ok())
        return ERROR_REGISTRY_IO_FAILED;
    const int row = KeyRow(db, path);
    if (row < 0)
        return ERROR_REGISTRY_IO_FAILED;
    if (row == 0)
        return ERROR_KEY_DELETED;
    for (const Value& value : values) {
        // An existing value keeps the spelling of its name.
        Statement put(db,
                      "INSERT INTO reg_values(key_path, name, type, data) VALUES(?1, ?2, ?3, ?4) "
                      "ON CONFLICT(key_path, name) DO UPDATE SET type = excluded.type, data = excluded.data");
        if (put.Text(1, path).Text(2, value.name).Int(3, value.type).Blob(4, value.data).Step() != SQLITE_DONE)
            return ERROR_REGISTRY_IO_FAILED;
    }
    if (!write.Commit())
        return ERROR_REGISTRY_IO_FAILED;
    return ERROR_SUCCESS;
}

LONG QueryValue(const std::string& path, const std::string& name, DWORD& type, std::string& data)
{
    sqlite3* db = Database();
    if (!db)
        return ERROR_FILE_NOT_FOUND;  // an unusable registry reads as empty
    return ReadValue(db, path, name, type, data);
}

LONG QueryValues(const std::string& path, std::vector<Found>& values)
{
    for (Found& v : values)
        v.status = ERROR_FILE_NOT_FOUND;
    sqlite3* db = Database();
    if (!db)
        return ERROR_SUCCESS;  // an unusable registry reads as empty
    // One snapshot for all the reads: BEGIN defers, the first read takes it.
    const bool snapshot = Exec(db, "BEGIN");
    for (Found& v : values)
        v.status = ReadValue(db, path, v.name, v.type, v.data);
    if (snapshot)
        Exec(db, "COMMIT");
    return ERROR_SUCCESS;
}

LONG DeleteValue(const std::string& path, const std::string& name)
{
    sqlite3* db = Database();
    WriteTransaction write(db);
    if (!write.Ok())
        return ERROR_REGISTRY_IO_FAILED;
    Statement erase(db, "DELETE FROM reg_values WHERE key_path = ?1 AND name = ?2");
    if (erase.Text(1, path).Text(2, name).Step() != SQLITE_DONE)
        return ERROR_REGISTRY_IO_FAILED;
    const bool erased = sqlite3_changes(db) > 0;
    if (!write.Commit())
        return ERROR_REGISTRY_IO_FAILED;
    return erased ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

}  // namespace registry_db
