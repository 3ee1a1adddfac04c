#include "engine/core/SafeFileName.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/core/Utf8Text.h"

namespace {

constexpr std::size_t kLongestName = 255;  // bytes on Linux, UTF-16 units on Windows
constexpr std::size_t kCutAt = 200;

// FNV-1a over the name's bytes: stable across runs, builds and platforms.
std::string Hash(std::string_view name)
{
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    char text[16];
    std::snprintf(text, sizeof text, "-%08x", static_cast<unsigned>(h));
    return text;
}

// The name's length as the file system counts it.
std::size_t Length(std::string_view name, FileNameRules rules)
{
    if (rules == FileNameRules::Posix)
        return name.size();
    std::size_t units = 0;
    for (std::size_t at = 0; at < name.size();)
        units += NextCodePoint(name, at) > 0xFFFF ? 2 : 1;
    return units;
}

bool IsDeviceName(std::string_view name)
{
    std::string base(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

}  // namespace

std::string SafeFileName(std::string_view name, FileNameRules rules)
{
    std::string out;
    bool changed = false;
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == '\0') {
            out += '_';
        } else if (rules == FileNameRules::Windows && (b < 0x20 || std::strchr("<>:\"|?*", c))) {
            out += '_';
            changed = true;
        } else {
            out += c;
        }
    }
    if (out.empty() || out == "." || out == "..")
        return "_" + out;
    if (rules == FileNameRules::Windows) {
        // One final dot Windows drops from a folder's name wherever the name
        // stands: such a game has always had its folder without it.
        const std::size_t n = out.size();
        if (n >= 2 && out[n - 1] == '.' && out[n - 2] != '.' && out[n - 2] != ' ')
            out.pop_back();
        for (std::size_t i = out.size(); i-- > 0 && (out[i] == '.' || out[i] == ' ');) {
            out[i] = '_';
            changed = true;
        }
        if (IsDeviceName(out)) {
            out.insert(0, "_");
            changed = true;
        }
    }
    if (Length(out, rules) > kLongestName) {
        std::size_t cut = kCutAt;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;  // not inside a UTF-8 character
        out.resize(cut);
        changed = true;
    }
    return changed ? out + Hash(name) : out;
}
