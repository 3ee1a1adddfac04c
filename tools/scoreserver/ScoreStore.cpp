// The one place where the storage back end is chosen.
#include "tools/scoreserver/ScoreStore.h"

#include "tools/scoreserver/PgScoreStore.h"
#include "tools/scoreserver/SqliteScoreStore.h"

std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& location, std::string& error) {
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0)
        return PgScoreStore::Open(location, error);
    if (location.rfind("pg:", 0) == 0)
        return PgScoreStore::Open(location.substr(3), error);
    if (location.empty()) {
        error = "no store given";
        return nullptr;
    }
    return SqliteScoreStore::Open(location, error);
}
