// ScoreStore: where the score server keeps the entries it accepted. One small
// interface, two back ends: SQLite (one file, the default) and PostgreSQL (one
// database shared by any number of server processes). Every entry is stored
// once per game: the same name, score and time sent again adds nothing, also
// when two servers receive it at the same moment (a unique constraint decides).
//
// An entry an operator removed stays removed: its game, name, score and time
// are kept, and the same entry sent again is not stored (the submission is
// still answered as stored, see docs/scoreserver.md).
//
// Every method may be called from any thread: the back ends keep their own
// connections (one writer and several readers for SQLite, a pool for
// PostgreSQL).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ScoreEntry {
    std::string name;  // UTF-8, as decoded from the request
    std::int32_t score = 0;
    std::string time;  // fourteen digits: YYYYMMDDhhmmss, UTC

    bool operator==(const ScoreEntry&) const = default;
};

// One submission waiting to be stored; `added` and `newGame` are set by
// AddGroup.
struct PendingAdd {
    std::string game;
    std::vector<ScoreEntry> entries;
    int added = 0;         // entries newly stored
    bool newGame = false;  // the game had no entry before
};

// Which entries of one game an operator lists or removes: all of them, or
// those of one name, or those played within [from, to] (fourteen-digit times,
// either end may be empty).
struct EntryFilter {
    std::string name;  // empty: any name
    std::string from;
    std::string to;
};

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // Stores the entries of every submission in `group` that were not stored
    // before, in one transaction: all or none. Sets each `added`. False with
    // `error` on a storage failure (then nothing of the group is stored).
    virtual bool AddGroup(const std::vector<PendingAdd*>& group, std::string& error) = 0;
    // How many groups the back end commits at the same time to good effect.
    virtual int Writers() const { return 1; }
    // The best `limit` entries of `game`: highest score first, then earliest
    // time, then name. False on a storage failure.
    virtual bool Top(const std::string& game, int limit, std::vector<ScoreEntry>& out, std::string& error) = 0;
    // At most `limit` games with at least one entry whose names sort (by
    // their bytes) after `after`, in that order: a page of the list of
    // games, read from a table of its own (never a scan of the entries).
    // False on a storage failure.
    virtual bool Games(const std::string& after, int limit, std::vector<std::string>& out, std::string& error) = 0;
    // True when the store can be reached and written now (a small write that
    // changes no entry), and its files are still the ones opened.
    virtual bool CheckWritable(std::string& error) = 0;
    // The entries of `game` that `filter` selects, by time of play.
    virtual bool List(const std::string& game, const EntryFilter& filter, std::vector<ScoreEntry>& out,
                      std::string& error) = 0;
    // Removes the entries of `game` that `filter` selects, keeping each as
    // removed so that it is never stored again; the number removed, or -1 on
    // a storage failure.
    virtual int Remove(const std::string& game, const EntryFilter& filter, std::string& error) = 0;

    // The size of the store's write-ahead log now in bytes, or -1 when the
    // store keeps none of its own (PostgreSQL).
    virtual long long LogBytes() const { return -1; }

    // One submission on its own: the number newly stored, or -1 on a storage
    // failure (with `error` set).
    int Add(const std::string& game, const std::vector<ScoreEntry>& entries, std::string& error);
};

// The schema version this build writes; older stores are migrated on open.
inline constexpr int kScoreSchemaVersion = 4;

// Opens the store at `location`: a PostgreSQL connection string when it
// starts with "postgresql://", "postgres://" or "pg:" (the rest is a libpq
// connection string), otherwise the path of an SQLite file, created when
// missing. Null with `error` set when the store cannot be opened.
struct StoreOptions {
    int pgConnections = 8;  // a PostgreSQL store's connection pool
    // SQLite: a commit is on the disk before its submissions are answered.
    // Off (synchronous=NORMAL), a commit survives the server's crash but not
    // the machine's, and commits take less time.
    bool sqliteFullSync = true;
};
std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& location, std::string& error,
                                           const StoreOptions& options = {});
