/*
 * Turns the raw query of a score submission into a game name and a list of entries, or into a
 * short reason for refusal. The signature is checked over the undecoded parameters first; then the
 * text is cut at its separators, and only the cut pieces are percent-decoded, so an encoded
 * separator stays part of its field. Decoded text is checked for NUL and length before it is
 * converted to UTF-8. The helpers keep no state between calls.
 */
#include "tools/scoreserver/ScoreRequest.h"

#include <cctype>
#include <charconv>
#include <cstdint>

#include "engine/core/CMD5Checksum.h"
#include "engine/core/Utf8Text.h"
#include "scores/ScoreWire.h"

namespace {

namespace wire = zn_score_wire;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes every percent escape of one field.
bool Unescape(std::string_view wire, std::string& out) {
    out.clear();
    for (size_t i = 0; i < wire.size(); ++i) {
        if (wire[i] != '%') {
            out += wire[i];
            continue;
        }
        // Both digits must lie inside the field: in "%4" the index i + 2 is 2, equal to the size,
        // so the field is refused.
        if (i + 2 >= wire.size()) return false;
        int hi = HexValue(wire[i + 1]), lo = HexValue(wire[i + 2]);
        if (hi < 0 || lo < 0) return false;
        // "%4A" gives 4 * 16 + 10 = 74, the letter J. The result is not scanned again, so "%2541"
        // becomes the text "%41" and not "A".
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Names arrive as UTF-8, or from builds in the field as the game's
// single-byte text: bytes that are not valid UTF-8 read as Windows-1252.
std::string ToUtf8(std::string_view bytes) { return Utf8FromAnyText(bytes); }

bool ParseEntry(std::string_view text, const RequestLimits& limits, ScoreEntry& entry) {
    size_t equals = text.rfind(wire::kScoreMark);  // a name may hold it, score and time never do
    if (equals == std::string_view::npos) return false;
    std::string_view name = text.substr(0, equals), value = text.substr(equals + 1);
    size_t at = value.find(wire::kTimeMark);
    if (at == std::string_view::npos) return false;
    std::string_view score = value.substr(0, at), time = value.substr(at + 1);

    std::int32_t number = 0;
    auto [end, ec] = std::from_chars(score.data(), score.data() + score.size(), number);
    // The whole text must be one decimal number that fits 32 bits: "12x" stops early and
    // 2147483648 is out of range, so both fail. A leading minus is accepted.
    if (ec != std::errc() || end != score.data() + score.size() || score.empty() || score[0] == '+') return false;
    // Fixed-width digits let the server's submission window compare times as plain strings.
    if (!IsCalendarTime(time)) return false;

    std::string decoded;
    // The NUL check has to follow decoding, since "%00" only becomes a NUL there.
    if (!Unescape(name, decoded) || decoded.find('\0') != std::string::npos) return false;
    // The limit counts decoded bytes before conversion, which can lengthen a name that was not
    // UTF-8.
    if (decoded.size() > limits.maxNameBytes) return false;
    entry.name = ToUtf8(decoded);
    entry.score = number;
    entry.time = std::string(time);
    return true;
}

}  // namespace

bool IsCalendarTime(std::string_view time) {
    if (time.size() != 14) return false;
    for (char c : time)
        if (c < '0' || c > '9') return false;
    auto field = [&](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i) value = value * 10 + (time[i] - '0');
        return value;
    };
    int year = field(0, 4), month = field(4, 2), day = field(6, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 and 2024 are leap years, 1900 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= days && field(8, 2) < 24 && field(10, 2) < 60 && field(12, 2) < 60;
}

bool SameSecret(std::string_view a, std::string_view b) {
    // No early exit and no branch on a byte: every byte of the longer one is
    // compared, so the time tells nothing of where they differ.
    size_t length = a.size() > b.size() ? a.size() : b.size();
    // Unequal lengths must count as a difference by themselves: the shorter text is padded with
    // zeros below, which would match real NUL bytes at the end of the longer one.
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (size_t i = 0; i < length; ++i) {
        unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned>(x ^ y);
    }
    return diff == 0;
}

std::string Md5Hex(std::string_view bytes) {
    return CMD5Checksum::GetMD5(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())).str();
}

// The server compares the returned text with "bad signature" to answer 403 instead of 400, so that
// wording is part of the contract. After a refusal `out` may be partly filled.
std::string ParseScoreRequest(std::string_view query, const SignKeys& keys, const RequestLimits& limits,
                              ScoreSubmission& out) {
    out = {};
    const std::string_view sigKey = wire::kSignatureField, gameKey = wire::kGameField;
    if (query.substr(0, sigKey.size()) != sigKey) return "malformed request";
    size_t amp = query.find(wire::kFieldSeparator);
    if (amp == std::string_view::npos) return "malformed request";
    std::string_view signature = query.substr(sigKey.size(), amp - sigKey.size());

    // The signature covers the parameters exactly as they arrived.
    std::string_view params = query.substr(amp + 1);
    // Exactly the digest text the game makes (lower-case hexadecimal).
    if (!SameSecret(signature, Md5Hex(keys.head + std::string(params) + keys.tail))) return "bad signature";

    std::string_view rest = params;
    if (rest.substr(0, gameKey.size()) != gameKey) return "malformed request";
    rest.remove_prefix(gameKey.size());
    size_t end = rest.find(wire::kFieldSeparator);
    std::string game;
    // Without a separator `end` is npos, and substr then takes everything that is left.
    if (!Unescape(rest.substr(0, end), game)) return "malformed request";
    if (game.empty() || game.size() > limits.maxGameBytes || game.find('\0') != std::string::npos)
        return "bad game";
    out.game = ToUtf8(game);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);

    while (!rest.empty()) {
        // Tested before parsing, so with a limit of ten an eleventh entry is refused unread.
        if (out.entries.size() == limits.maxEntries) return "too many entries";
        size_t next = rest.find(wire::kFieldSeparator);
        ScoreEntry entry;
        if (!ParseEntry(rest.substr(0, next), limits, entry)) return "bad entry";
        out.entries.push_back(std::move(entry));
        // One separator after the last entry leaves nothing and ends the loop; two in a row yield
        // an empty entry, which is refused.
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    if (out.entries.empty()) return "no entries";
    return {};
}
