/*
 * Fills a ServerConfig from "key = value" text and command line options, then judges the result.
 * Both sources end in Apply, which checks a value's range or form before storing it, so a setting
 * has one rule wherever it comes from. The command line reader runs the file reader itself, then
 * lays its own options on top. A reader that returns false may already have applied earlier
 * settings, so the config is not to be used then. ConfigRefusal and ConfigWarning belong after the
 * readers, as they look at the keys and the path those have set.
 */
#include "tools/scoreserver/ServerConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>

#include <sys/stat.h>

namespace {

// Strips "\r" too, so a file with CRLF line ends reads the same. For "  port " first is 2 and last
// is 5, which gives substr(2, 4), "port".
std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    // Text of blanks alone ends here; substr with npos as its start would throw.
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Takes a decimal number that fills the whole text and lies within low to high, both included.
// "8080x" fails because parsing stops before the end, an empty text or one too large for int fails
// through ec, and "+5" fails because from_chars takes no plus sign. `out` keeps its old value on
// failure, so callers can pass the setting itself.
bool ReadNumber(const std::string& text, int low, int high, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

bool IsKeyText(const std::string& text) {
    if (text.empty()) return false;
    // The cast matters: isalnum is undefined for a negative char, which a UTF-8 byte can be where
    // char is signed.
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// One setting; the error names the key but never shows a signing text or
// the admin token.
bool Apply(const std::string& key, const std::string& value, ServerConfig& config, std::string& error) {
    if (key == "bind") {
        if (value.empty()) { error = "bind needs an address"; return false; }
        config.server.bind = value;
    } else if (key == "port") {
        if (!ReadNumber(value, 0, 65535, config.server.port)) { error = "port must be 0 to 65535"; return false; }
    } else if (key == "store") {
        if (value.empty()) { error = "store needs a file or pg: connection"; return false; }
        config.store = value;
    } else if (key == "leaderboard_size") {
        if (!ReadNumber(value, 1, 10000, config.server.leaderboardSize)) {
            error = "leaderboard_size must be 1 to 10000";
            return false;
        }
    } else if (key == "access_log") {
        // Not checked for emptiness, unlike bind and store: an empty value means no log, so the
        // command line can switch off one the file asked for.
        config.accessLog = value;
    } else if (key == "threads") {
        if (!ReadNumber(value, 0, 256, config.server.threads)) { error = "threads must be 0 to 256"; return false; }
    } else if (key == "max_connections") {
        if (!ReadNumber(value, 1, 100000, config.server.maxConnections)) {
            error = "max_connections must be 1 to 100000";
            return false;
        }
    } else if (key == "max_connections_per_client") {
        if (!ReadNumber(value, 0, 100000, config.server.maxConnectionsPerClient)) {
            error = "max_connections_per_client must be 0 to 100000";
            return false;
        }
    } else if (key == "idle_seconds" || key == "request_seconds") {
        // The reference picks the field, so both keys share one range check and one message.
        int& target = key == "idle_seconds" ? config.server.idleSeconds : config.server.requestSeconds;
        if (!ReadNumber(value, 1, 3600, target)) { error = key + " must be 1 to 3600"; return false; }
    } else if (key == "leaderboard_cache_ms") {
        if (!ReadNumber(value, 0, 60000, config.server.leaderboardCacheMillis)) {
            error = "leaderboard_cache_ms must be 0 to 60000";
            return false;
        }
    } else if (key == "sqlite_sync") {
        if (value != "full" && value != "normal") { error = "sqlite_sync must be full or normal"; return false; }
        // Past the check above the value is "full" or "normal", so anything but "full" here means
        // normal.
        config.storeOptions.sqliteFullSync = value == "full";
    } else if (key == "store_connections") {
        if (!ReadNumber(value, 2, 256, config.storeOptions.pgConnections)) {
            error = "store_connections must be 2 to 256";
            return false;
        }
    } else if (key == "games_page_size") {
        if (!ReadNumber(value, 1, 10000, config.server.gamesPageSize)) {
            error = "games_page_size must be 1 to 10000";
            return false;
        }
    } else if (key == "commit_limit_ms" || key == "health_probe_ms") {
        int& target = key == "commit_limit_ms" ? config.server.commitLimitMillis : config.server.healthProbeMillis;
        if (!ReadNumber(value, 10, 600000, target)) { error = key + " must be 10 to 600000"; return false; }
    } else if (key == "submission_window_days") {
        if (!ReadNumber(value, 0, 36500, config.server.submissionWindowDays)) {
            error = "submission_window_days must be 0 to 36500";
            return false;
        }
    } else if (key == "admin_token") {
        if (!IsKeyText(value) || value.size() < 16) {
            error = "admin_token must be at least 16 ASCII letters and digits";
            return false;
        }
        config.server.adminToken = value;
    } else if (key == "sign_head" || key == "sign_tail") {
        if (!IsKeyText(value)) { error = key + " must be ASCII letters and digits"; return false; }
        (key == "sign_head" ? config.server.keys.head : config.server.keys.tail) = value;
    } else {
        error = "unknown key \"" + key + "\"";
        return false;
    }
    return true;
}

}  // namespace

bool ReadServerConfigFile(const std::string& path, ServerConfig& config, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // Without a "#", find gives npos and substr keeps the whole line. "port = 9000 # test"
        // becomes "port = 9000"; the cut knows no quoting, so a value cannot contain "#".
        std::string text = Trim(line.substr(0, line.find('#')));
        if (text.empty()) continue;
        // Splits at the first "=", so the value may hold more of them: "store = pg:host=db
        // dbname=s" gives the value "pg:host=db dbname=s".
        size_t equals = text.find('=');
        if (equals == std::string::npos) {
            error = path + ":" + std::to_string(number) + ": expected key = value";
            return false;
        }
        if (!Apply(Trim(text.substr(0, equals)), Trim(text.substr(equals + 1)), config, error)) {
            // Puts the place before Apply's message, as in "my.conf:3: port must be 0 to 65535".
            error = path + ":" + std::to_string(number) + ": " + error;
            return false;
        }
    }
    return true;
}

bool ReadServerCommandLine(int argc, char** argv, ServerConfig& config, std::string& error, bool& help) {
    help = false;
    // The file first, so that the command line wins over it.
    for (int i = 1; i + 1 < argc; ++i) {
        // Several --config files are applied in turn, later ones winning, and configPath keeps the
        // last. A trailing --config without a value is beyond this loop's bound and is reported by
        // the next one.
        if (std::string(argv[i]) != "--config") continue;
        if (!ReadServerConfigFile(argv[i + 1], config, error)) return false;
        config.configPath = argv[i + 1];
    }
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            help = true;
            return true;
        }
        // Handled before the value check below, since this option takes none.
        if (arg == "--allow-default-keys") {
            config.allowDefaultKeys = true;
            continue;
        }
        // This list keeps sign_head, sign_tail and admin_token off the command line: Apply would
        // accept them, so an option added here must not be a secret.
        if (arg != "--config" && arg != "--bind" && arg != "--port" && arg != "--store" && arg != "--access-log") {
            error = "unknown argument \"" + arg + "\"";
            return false;
        }
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return false;
        }
        std::string value = argv[++i];
        // Turns the option into its file key: "--access-log" becomes "access-log", then
        // "access_log".
        std::string key = arg.substr(2);
        std::replace(key.begin(), key.end(), '-', '_');
        // For --config the value is just stepped over, as the first loop has read the file.
        if (arg != "--config" && !Apply(key, value, config, error)) return false;
    }
    return true;
}

bool UsesRepositoryKeys(const SignKeys& keys) {
    return keys.head == ZN_REPOSITORY_SIGN_HEAD || keys.tail == ZN_REPOSITORY_SIGN_TAIL;
}

std::string ConfigRefusal(const ServerConfig& config) {
    // Both texts must differ from the shipped ones: a new sign_head alone is still refused while
    // the tail matches.
    if (config.allowDefaultKeys || !UsesRepositoryKeys(config.server.keys)) return {};
    return "the signing texts are the ones this repository ships, which anyone with its sources can use to send "
           "scores: set sign_head and sign_tail in the configuration file (the games must be built with the same "
           "texts), or pass --allow-default-keys for a test";
}

std::string ConfigWarning(const ServerConfig& config) {
    struct stat info {};
    // With no file, or one that stat cannot reach, there is nothing to warn about.
    if (config.configPath.empty() || stat(config.configPath.c_str(), &info) != 0) return {};
    // Tests the read bits of group and others, 0044 together: mode 0644 leaves 0044 and warns,
    // 0600 leaves 0 and does not.
    if ((info.st_mode & (S_IRGRP | S_IROTH)) == 0) return {};
    return config.configPath + " can be read by other users, and it holds the signing texts: chmod 600 " +
           config.configPath;
}
