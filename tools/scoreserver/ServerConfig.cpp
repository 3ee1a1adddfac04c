#include "tools/scoreserver/ServerConfig.h"

#include <cctype>
#include <charconv>
#include <fstream>

namespace {

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool ReadNumber(const std::string& text, int low, int high, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

bool IsKeyText(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// One setting; the error names the key but never shows a signing text.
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
        std::string text = Trim(line.substr(0, line.find('#')));
        if (text.empty()) continue;
        size_t equals = text.find('=');
        if (equals == std::string::npos) {
            error = path + ":" + std::to_string(number) + ": expected key = value";
            return false;
        }
        if (!Apply(Trim(text.substr(0, equals)), Trim(text.substr(equals + 1)), config, error)) {
            error = path + ":" + std::to_string(number) + ": " + error;
            return false;
        }
    }
    return true;
}

bool ReadServerCommandLine(int argc, char** argv, ServerConfig& config, std::string& error, bool& help) {
    help = false;
    // The file first, so that the command line wins over it.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--config" && !ReadServerConfigFile(argv[i + 1], config, error)) return false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            help = true;
            return true;
        }
        if (arg != "--config" && arg != "--bind" && arg != "--port" && arg != "--store") {
            error = "unknown argument \"" + arg + "\"";
            return false;
        }
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return false;
        }
        std::string value = argv[++i];
        if (arg != "--config" && !Apply(arg.substr(2), value, config, error)) return false;
    }
    return true;
}
