// Checking effect files for effect artists (znfx check).
//
// The checker reads a file as the library does (same INI rules, same key
// table, same conversions) and reports, with line numbers: keys the library
// does not know (with the nearest known key), values that do not convert to
// what they look like, sections the library never reads, the rules a kind
// breaks (what it emits, its custom shape, its emission rate), and kinds that
// would multiply without bound.
#pragma once

#include <string>
#include <vector>

// A speed (XVel, YVel, Emission_VelocityStart, Emission_VelocityEnd: pixels
// per frame) above this many pixels per frame is warned about: its particles
// leave a screen of kZnFxScreenWidth pixels within a few frames, one of 800
// or more in the first.
inline constexpr double kZnFxFastestSpeed = 100;
inline constexpr double kZnFxScreenWidth = 800;

struct ZnFxMessage {
    enum Level { Error, Warning, Note };
    Level level;
    int line;  // 1-based; 0 when the message is about the whole file
    std::string text;
};

struct ZnFxCheckOptions {
    // The number of custom shapes the game adds before loading the file;
    // -1 when not known (custom shape numbers are then only noted).
    int customShapes = -1;
};

// Checks the bytes of one effect file. Messages come in line order.
std::vector<ZnFxMessage> CheckEffectText(const std::string& bytes, const ZnFxCheckOptions& options);

// Checks the file at `path`; an unreadable file gives one error.
std::vector<ZnFxMessage> CheckEffectFile(const std::string& path, const ZnFxCheckOptions& options);

// "file:line: error: text" lines.
std::string FormatMessages(const std::string& path, const std::vector<ZnFxMessage>& messages);

bool HasErrors(const std::vector<ZnFxMessage>& messages);

// The known name nearest to `name` (letter case ignored), or empty when none
// is close enough to be a likely misspelling.
std::string NearestName(const std::string& name, const std::vector<std::string>& known);
