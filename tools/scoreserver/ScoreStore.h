// ScoreStore: where the score server keeps the entries it accepted. One small
// interface, two back ends: SQLite (one file, the default) and PostgreSQL (one
// database shared by any number of server processes). Every entry is stored
// once per game: the same name, score and time sent again adds nothing, also
// when two servers receive it at the same moment (a unique constraint decides).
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

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // Stores the entries of `game` not stored before, all or none. Returns the
    // number newly stored, or -1 on a storage failure (with `error` set).
    virtual int Add(const std::string& game, const std::vector<ScoreEntry>& entries, std::string& error) = 0;
    // The best `limit` entries of `game`: highest score first, then earliest
    // time. False on a storage failure.
    virtual bool Top(const std::string& game, int limit, std::vector<ScoreEntry>& out, std::string& error) = 0;
    // Every game with at least one entry, sorted. False on a storage failure.
    virtual bool Games(std::vector<std::string>& out, std::string& error) = 0;
};

// Opens the store at `location`: a PostgreSQL connection string when it
// starts with "postgresql://", "postgres://" or "pg:" (the rest is a libpq
// connection string), otherwise the path of an SQLite file, created when
// missing. Null with `error` set when the store cannot be opened.
std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& location, std::string& error);
