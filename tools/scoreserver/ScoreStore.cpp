// The one place where the storage back end is chosen.
#include "tools/scoreserver/ScoreStore.h"

#include "tools/scoreserver/PgScoreStore.h"
#include "tools/scoreserver/SqliteScoreStore.h"

// Passes the submission to AddGroup as a group of one. The group holds a pointer to a local, so it
// is valid only until this call returns.
int ScoreStore::Add(const std::string& game, const std::vector<ScoreEntry>& entries, std::string& error) {
    PendingAdd one{game, entries};
    std::vector<PendingAdd*> group{&one};
    return AddGroup(group, error) ? one.added : -1;
}

std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& location, std::string& error,
                                           const StoreOptions& options) {
    // A URI goes to libpq whole.
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0)
        return PgScoreStore::Open(location, error, options.pgConnections);
    // The "pg:" mark is cut off first: "pg:host=db" is opened as "host=db".
    if (location.rfind("pg:", 0) == 0)
        return PgScoreStore::Open(location.substr(3), error, options.pgConnections);
    if (location.empty()) {
        error = "no store given";
        return nullptr;
    }
    return SqliteScoreStore::Open(location, error, 8, options.sqliteFullSync);
}
