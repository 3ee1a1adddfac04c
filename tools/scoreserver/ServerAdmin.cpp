/*
 * Turns the admin arguments into a config, an action, a game and a filter, then opens the store
 * and runs one List or Remove on it. The arguments are checked completely before the store is
 * opened, so a usage mistake never touches it. Exit status 2 means bad arguments or an unreadable
 * configuration, 1 a storage failure, 0 success.
 */
#include "tools/scoreserver/ServerAdmin.h"

#include <string>
#include <vector>

#include "tools/scoreserver/ServerConfig.h"
#include "tools/scoreserver/ServerLog.h"

namespace {

const char kAdminUsage[] =
    "usage: znscoreserver admin [--config FILE] [--store LOCATION] list GAME [--name NAME] [--from TIME] [--to TIME]\n"
    "       znscoreserver admin [--config FILE] [--store LOCATION] remove GAME (--name NAME | --from TIME | --to TIME)...\n"
    "  TIME is YYYYMMDDhhmmss (UTC); --from and --to include their end.\n";

}  // namespace

int RunServerAdmin(int argc, char** argv, std::ostream& out, std::ostream& err) {
    ServerConfig config;
    std::string action, game, error;
    EntryFilter filter;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool option = arg.rfind("--", 0) == 0;
        // Refusing an option in last place here, even an unknown one, keeps each argv[++i] below
        // inside the array.
        if (option && i + 1 >= argc) {
            err << "znscoreserver admin: " << arg << " needs a value\n" << kAdminUsage;
            return 2;
        }
        if (arg == "--config") {
            // Arguments take effect from left to right, so a store named in the file replaces one
            // from an earlier --store, while a later --store replaces the file's.
            if (!ReadServerConfigFile(argv[++i], config, error)) {
                err << "znscoreserver admin: " << error << "\n";
                return 2;
            }
        } else if (arg == "--store") {
            config.store = argv[++i];
        } else if (arg == "--name") {
            filter.name = argv[++i];
        } else if (arg == "--from" || arg == "--to") {
            std::string time = argv[++i];
            if (!IsCalendarTime(time)) {
                err << "znscoreserver admin: " << arg << " wants a time YYYYMMDDhhmmss\n";
                return 2;
            }
            (arg == "--from" ? filter.from : filter.to) = time;
        } else if (!option && action.empty()) {
            // The first bare word is the action and the second the game; a third falls through to
            // the error below.
            action = arg;
        } else if (!option && game.empty()) {
            game = arg;
        } else {
            err << "znscoreserver admin: unknown argument \"" << arg << "\"\n" << kAdminUsage;
            return 2;
        }
    }
    if ((action != "list" && action != "remove") || game.empty()) {
        err << kAdminUsage;
        return 2;
    }
    // Empty filter fields select everything, so a removal without conditions would clear the game.
    // This also catches --name "", which leaves the filter as empty as no option at all.
    if (action == "remove" && filter.name.empty() && filter.from.empty() && filter.to.empty()) {
        err << "znscoreserver admin: remove wants --name, --from or --to\n";
        return 2;
    }
    std::unique_ptr<ScoreStore> store = OpenScoreStore(config.store, error, config.storeOptions);
    if (!store) {
        err << "znscoreserver admin: cannot open the store: " << error << "\n";
        return 1;
    }
    if (action == "remove") {
        int removed = store->Remove(game, filter, error);
        if (removed < 0) {
            err << "znscoreserver admin: " << error << "\n";
            return 1;
        }
        out << "removed " << removed << (removed == 1 ? " entry\n" : " entries\n");
        return 0;
    }
    std::vector<ScoreEntry> entries;
    if (!store->List(game, filter, entries, error)) {
        err << "znscoreserver admin: " << error << "\n";
        return 1;
    }
    // One entry per line, separated by tabs; the name goes through Quote because it is text a
    // client sent.
    for (const ScoreEntry& entry : entries) out << entry.time << "\t" << entry.score << "\t" << ServerLog::Quote(entry.name) << "\n";
    return 0;
}
