#include "platform/system/sqlite/RegistryDatabase.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/system/sqlite/Registry.h"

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

bool PathTaken(const std::string& path)
{
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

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
    bool readOnly = false;  // the file could be opened for reading only
    bool damaged = false;   // a statement found the file damaged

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

bool IsDamage(int code)
{
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// True when SQLite finds every page of the file sound.
bool PassesQuickCheck(sqlite3* db)
{
    Statement check(db, "PRAGMA quick_check(1)");
    if (check.Step() != SQLITE_ROW)
        return false;
    const unsigned char* verdict = sqlite3_column_text(check.Get(), 0);
    return verdict && std::string(reinterpret_cast<const char*>(verdict)) == "ok";
}

// Opens the file for reading and writing, creating it when missing: SQLITE_OK
// with `db` ready, or the code of what failed (with `why`).
int OpenForWriting(const std::string& path, sqlite3*& db, std::string& why)
{
    db = nullptr;
    std::error_code ignored;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ignored);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (code == SQLITE_OK) {
        code = PrepareWhileOthersMayToo(db, why);
        if (code == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) {
            code = SQLITE_READONLY;  // a file without the right to write opens for reading only
            why = "the file is read-only";
        } else if (code == SQLITE_OK && !PassesQuickCheck(db)) {
            code = SQLITE_CORRUPT;
            why = "damaged pages";
        }
    } else {
        why = db ? sqlite3_errmsg(db) : "out of memory";
    }
    if (code != SQLITE_OK) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    return code;
}

// `path` as a file name in an SQLite URI.
std::string UriPath(const std::string& path)
{
    std::string out;
    for (const char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

// Opens an existing file for reading only, as a read-only file or folder, or
// a full disk, still allow: SQLite's own read-only mode, or, where that cannot
// make its shared-memory file beside it, reading the file as it lies.
sqlite3* OpenForReading(const std::string& path)
{
    for (const char* mode : {"?mode=ro", "?mode=ro&immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = "file:" + UriPath(path) + mode;
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) ==
            SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            sqlite3_extended_result_codes(db, 1);
            Statement tables(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('reg_keys', 'reg_values')");
            if (tables.Step() == SQLITE_ROW && sqlite3_column_int(tables.Get(), 0) == 2)
                return db;
        }
        sqlite3_close_v2(db);
    }
    return nullptr;
}

// What a damaged file still gives: its keys and values, read from both ends
// so that rows past a damaged page are found too.
struct Salvage {
    std::vector<std::string> keys;
    struct Row {
        std::string key, name;
        sqlite3_int64 type;
        std::string data;
    };
    std::vector<Row> values;

    void ReadFrom(const std::string& path)
    {
        sqlite3* db = nullptr;
        const std::string uri = "file:" + UriPath(path) + "?mode=ro&immutable=1";
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) ==
            SQLITE_OK) {
            // A schema that names pages past the end (a truncated file) still reads.
            Exec(db, "PRAGMA writable_schema=ON");
            for (const char* order : {"ASC", "DESC"}) {
                Statement k(db, (std::string("SELECT path FROM reg_keys ORDER BY path ") + order).c_str());
                while (k.Step() == SQLITE_ROW)
                    keys.push_back(Column(k, 0));
                Statement v(db, (std::string("SELECT key_path, name, type, data FROM reg_values ORDER BY key_path ") +
                                 order + ", name " + order).c_str());
                while (v.Step() == SQLITE_ROW)
                    values.push_back({Column(v, 0), Column(v, 1), sqlite3_column_int64(v.Get(), 2), Column(v, 3)});
            }
        }
        sqlite3_close_v2(db);
    }

    // Stores what was read in the new file (one row of each once).
    bool WriteTo(sqlite3* db) const
    {
        WriteTransaction write(db);
        if (!write.Ok())
            return false;
        for (const std::string& key : keys) {
            Statement insert(db, "INSERT OR IGNORE INTO reg_keys(path) VALUES(?1)");
            insert.Text(1, key).Step();
        }
        for (const Row& row : values) {
            Statement insert(db, "INSERT OR IGNORE INTO reg_values(key_path, name, type, data) VALUES(?1, ?2, ?3, ?4)");
            insert.Text(1, row.key).Text(2, row.name).Int(3, row.type).Blob(4, row.data).Step();
            // A value keeps its key, so that it can be reached again.
            for (size_t end = row.key.find('\\'); !row.key.empty(); end = row.key.find('\\', end + 1)) {
                Statement key(db, "INSERT OR IGNORE INTO reg_keys(path) VALUES(?1)");
                key.Text(1, row.key.substr(0, end)).Step();
                if (end == std::string::npos)
                    break;
            }
        }
        return write.Commit();
    }

    static std::string Column(Statement& s, int index)
    {
        const void* bytes = sqlite3_column_blob(s.Get(), index);
        const int size = sqlite3_column_bytes(s.Get(), index);
        return std::string(static_cast<const char*>(bytes ? bytes : ""), static_cast<size_t>(size));
    }
};

// "PATH.damaged-YYYYMMDD-HHMM", made unique with "-2", "-3", ... when taken.
std::string SetAsideName(const std::string& path)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M", &local);
    const std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    for (int n = 2; PathTaken(name); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// A damaged file is kept under another name (SetAsideName) and a new one is
// started with what could be read from it. One process does it while others
// wait (a lock on the damaged file itself); a process that finds the file
// already replaced uses the new one. The new connection, or null.
sqlite3* SetAsideAndStartAgain(const std::string& path, std::string& why)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX) == 0) {
        struct stat locked{}, named{};
        const bool stillThere = ::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 &&
                                locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
        sqlite3* db = nullptr;
        if (stillThere && OpenForWriting(path, db, why) == SQLITE_OK) {
            ::close(fd);  // mended meanwhile by another process
            return db;
        }
        if (stillThere) {
            Salvage salvage;
            salvage.ReadFrom(path);
            const std::string aside = SetAsideName(path);
            if (std::rename(path.c_str(), aside.c_str()) != 0) {
                ::close(fd);
                return nullptr;
            }
            std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
            std::remove((path + "-shm").c_str());
            if (OpenForWriting(path, db, why) == SQLITE_OK) {
                salvage.WriteTo(db);
                std::fprintf(stderr,
                             "zngame: settings registry \"%s\" was damaged; it is kept as \"%s\", and a new one "
                             "holds what could be read from it\n",
                             path.c_str(), aside.c_str());
            }
        } else {
            OpenForWriting(path, db, why);
        }
        ::close(fd);
        return db;
    }
    if (fd >= 0)
        ::close(fd);
    return nullptr;
}

// The last write of any thread failed (ZnRegIsWritable).
std::atomic<bool> g_lastWriteFailed{false};

void ReportReadOnly(const std::string& path, const std::string& why)
{
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true))
        std::fprintf(stderr, "zngame: settings registry \"%s\" can only be read (%s); changed settings are not kept\n",
                     path.c_str(), why.c_str());
}

// The connection to the registry file as it is named now, or null when the
// file cannot be used at all. A file that cannot be written is read through a
// read-only connection; the next write tries writing again, and a damaged
// file is set aside (SetAsideAndStartAgain). A failed open is tried again at
// the next call.
sqlite3* Database(bool forWriting = false)
{
    Connection& c = ThisThreadsConnection();
    if (c.db && c.owner != getpid()) {
        c.db = nullptr;  // the parent's; forget it without closing
        c.path.clear();
    }
    const std::string path = RegistryFilePath();
    if (c.db && c.path == path && !c.damaged && !(forWriting && c.readOnly))
        return c.db;
    const bool damaged = c.db && c.path == path && c.damaged;
    if (path.empty()) {
        c.Drop();
        ReportUnusable(path, "no home folder");
        return nullptr;
    }
    std::string why;
    sqlite3* db = nullptr;
    int code = damaged ? SQLITE_CORRUPT : OpenForWriting(path, db, why);
    if (IsDamage(code)) {
        c.Drop();
        db = SetAsideAndStartAgain(path, why);
        code = db ? SQLITE_OK : SQLITE_CANTOPEN;
    }
    if (code != SQLITE_OK && c.db && c.path == path && c.readOnly)
        return c.db;  // still not writable: keep reading as before
    c.Drop();
    bool readOnly = false;
    if (code != SQLITE_OK) {
        db = OpenForReading(path);
        if (!db) {
            ReportUnusable(path, why.c_str());
            return nullptr;
        }
        readOnly = true;
        ReportReadOnly(path, why);
    }
    c.db = db;
    c.path = path;
    c.owner = getpid();
    c.readOnly = readOnly;
    c.damaged = false;
    return db;
}

// Records how a write ended, for ZnRegIsWritable; a write that found the
// file damaged has it set aside at the next call.
LONG Written(LONG status)
{
    if (status == ERROR_REGISTRY_IO_FAILED) {
        g_lastWriteFailed = true;
        Connection& c = ThisThreadsConnection();
        if (c.db && IsDamage(sqlite3_extended_errcode(c.db)))
            c.damaged = true;
    } else if (status == ERROR_SUCCESS) {
        g_lastWriteFailed = false;
    }
    return status;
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

static LONG CreateKeyNow(const std::string& path, bool& created)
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
    db = Database(true);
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

static LONG DeleteKeyNow(const std::string& path)
{
    if (path.empty())
        return ERROR_ACCESS_DENIED;
    sqlite3* db = Database(true);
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

static LONG DeleteTreeNow(const std::string& path, bool keepKey)
{
    sqlite3* db = Database(true);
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

static LONG SetValuesNow(const std::string& path, const std::vector<Value>& values)
{
    sqlite3* db = Database(true);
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

static LONG DeleteValueNow(const std::string& path, const std::string& name)
{
    sqlite3* db = Database(true);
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

LONG CreateKey(const std::string& path, bool& created)
{
    const LONG status = CreateKeyNow(path, created);
    return status == ERROR_SUCCESS && !created ? status : Written(status);  // an existing key wrote nothing
}

LONG DeleteKey(const std::string& path)
{
    return Written(DeleteKeyNow(path));
}

LONG DeleteTree(const std::string& path, bool keepKey)
{
    return Written(DeleteTreeNow(path, keepKey));
}

LONG SetValues(const std::string& path, const std::vector<Value>& values)
{
    return Written(SetValuesNow(path, values));
}

LONG DeleteValue(const std::string& path, const std::string& name)
{
    return Written(DeleteValueNow(path, name));
}

bool IsWritable()
{
    return Database() && !ThisThreadsConnection().readOnly && !g_lastWriteFailed;
}

}  // namespace registry_db
