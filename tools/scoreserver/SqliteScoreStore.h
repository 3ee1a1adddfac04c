// The embedded back end: one SQLite file in WAL mode. One writer connection
// commits whole groups of submissions (one fsync for many); a few reader
// connections serve leaderboards beside it, never waiting for the writer.
// Several processes may share the file (busy timeout).
//
// The write-ahead log is kept small: a reader's statement is cut off after
// kReadMillis (so no snapshot is held for long), and once the log passes
// kWalRestartBytes the writer copies it back and empties it when no reader
// needs it, which every commit tries again.
//
// The store's three files (main, -wal, -shm) are watched by identity: once
// one of them is removed or replaced, what the writer has committed is copied
// into the main file it still holds, and every later write fails.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "tools/scoreserver/IdlePool.h"
#include "tools/scoreserver/ScoreStore.h"

struct sqlite3;
struct sqlite3_stmt;

class SqliteScoreStore final : public ScoreStore {
public:
    // Opens or creates the file, brings its schema up to date and opens
    // `readers` reader connections; `fullSync`: see StoreOptions. Null with
    // `error` on failure.
    static std::unique_ptr<SqliteScoreStore> Open(const std::string& path, std::string& error, int readers = 8,
                                                  bool fullSync = true);
    ~SqliteScoreStore() override;

    bool AddGroup(const std::vector<PendingAdd*>& group, std::string& error) override;
    bool Top(const std::string& game, int limit, std::vector<ScoreEntry>& out, std::string& error) override;
    bool Games(const std::string& after, int limit, std::vector<std::string>& out, std::string& error) override;
    bool CheckWritable(std::string& error) override;
    bool List(const std::string& game, const EntryFilter& filter, std::vector<ScoreEntry>& out,
              std::string& error) override;
    int Remove(const std::string& game, const EntryFilter& filter, std::string& error) override;
    long long LogBytes() const override;

    static constexpr int kReadMillis = 500;
    static constexpr long long kWalRestartBytes = 16ll << 20;
    static constexpr long long kWalSizeLimit = 64ll << 20;  // the log is cut back to this when it restarts

private:
    struct Reader {
        sqlite3* db = nullptr;
        sqlite3_stmt* top = nullptr;
        sqlite3_stmt* games = nullptr;
        std::chrono::steady_clock::time_point deadline;  // of the statement running
    };
    struct FileIdentity {
        std::string path;
        dev_t device = 0;
        ino_t inode = 0;
    };
    SqliteScoreStore() = default;
    // False when a path no longer names the file opened (its folder was
    // removed, the file deleted or replaced): what is written then would be
    // lost. The first time, the writer's commits are copied into the main
    // file it holds. Called with the write lock held.
    bool FilesInPlace(std::string& error);
    // Empties the write-ahead log when it has grown past kWalRestartBytes.
    void KeepWalSmall();
    static int ReadTooLong(void* reader);

    std::string m_path;
    std::vector<FileIdentity> m_files;  // main, -wal, -shm
    std::string m_broken;               // why writes fail for good; empty while they may succeed

    std::mutex m_writeMutex;  // one transaction at a time on the writer
    sqlite3* m_writer = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    sqlite3_stmt* m_insertGame = nullptr;

    std::vector<Reader> m_readers;  // every reader, owned
    IdlePool<Reader*> m_idle;
};
