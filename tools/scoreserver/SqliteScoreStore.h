// The embedded back end: one SQLite file in WAL mode. One writer connection
// commits whole groups of submissions (one fsync for many); a few reader
// connections serve leaderboards beside it, never waiting for the writer.
// Several processes may share the file (busy timeout).
#pragma once

#include <sys/types.h>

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
    bool Games(std::vector<std::string>& out, std::string& error) override;
    bool CheckWritable(std::string& error) override;
    bool List(const std::string& game, const EntryFilter& filter, std::vector<ScoreEntry>& out,
              std::string& error) override;
    int Remove(const std::string& game, const EntryFilter& filter, std::string& error) override;

private:
    struct Reader {
        sqlite3* db = nullptr;
        sqlite3_stmt* top = nullptr;
        sqlite3_stmt* games = nullptr;
    };
    SqliteScoreStore() = default;
    // False when the path no longer names the file opened (its folder was
    // removed or the file replaced): what is written then would be lost.
    bool FileInPlace(std::string& error) const;

    std::string m_path;
    dev_t m_device = 0;
    ino_t m_inode = 0;

    std::mutex m_writeMutex;  // one transaction at a time on the writer
    sqlite3* m_writer = nullptr;
    sqlite3_stmt* m_insert = nullptr;

    std::vector<Reader> m_readers;  // every reader, owned
    IdlePool<Reader*> m_idle;
};
