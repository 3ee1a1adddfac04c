/*
 * Decodes char text to code points and encodes it back, taking single bytes as Windows-1252 where
 * they form no UTF-8. Utf8Sequence does the decoding: IsUtf8 gives up when it fails, while
 * NextCodePoint falls back to FromWindows1252. The converting, counting and cutting functions all
 * step with NextCodePoint, so they agree on where a character ends. Nothing is kept between calls;
 * the position lives in the caller's `at`.
 */
#include "engine/core/Utf8Text.h"

namespace {

// Windows-1252's bytes 0x80-0x9F; 0 where the code page has no character
// (the byte then stays the C1 control of its number).
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t FromWindows1252(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0 && kHigh1252[b - 0x80] != 0)
        return kHigh1252[b - 0x80];
    return b;
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at `at` and its code point; 0 when
// none starts there.
std::size_t Utf8Sequence(std::string_view text, std::size_t at, char32_t& c)
{
    // Read as unsigned: a plain char may be negative, which would break the range tests and shifts
    // below.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const std::size_t left = text.size() - at;
    const unsigned char first = b(0);
    if (first < 0x80) {
        c = first;
        return 1;
    }
    std::size_t n;
    char32_t min;
    // 0xC0 and 0xC1 could only start overlong ASCII, and 0xF5 and above only values past U+10FFFF,
    // so neither is accepted as a first byte.
    if (first >= 0xC2 && first <= 0xDF) {
        n = 2, min = 0x80, c = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        n = 3, min = 0x800, c = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        n = 4, min = 0x10000, c = first & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which reads n - 1 bytes beyond the first.
    if (left < n)
        return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (!IsContinuation(b(i)))
            return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        c = (c << 6) | (b(i) & 0x3F);
    }
    // Catches what the first byte alone does not: E0 80 80 decodes to 0, below `min`, and F4 90 80
    // 80 to 0x110000. `c` has been overwritten by then, so callers use it only when the length is
    // not 0.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

bool IsUtf8(std::string_view text)
{
    char32_t c;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = Utf8Sequence(text, at, c);
        if (n == 0)
            return false;
        at += n;
    }
    return true;
}

char32_t NextCodePoint(std::string_view text, std::size_t& at)
{
    char32_t c;
    const std::size_t n = Utf8Sequence(text, at, c);
    if (n == 0)
        return FromWindows1252(static_cast<unsigned char>(text[at++]));
    at += n;
    return c;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8FromAnyText(std::string_view text)
{
    if (IsUtf8(text))
        return std::string(text);
    std::string out;
    // Only a first guess: one Windows-1252 byte can become three (0x80 becomes E2 82 AC), and the
    // string then grows.
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t at = 0; at < text.size();)
        AppendUtf8(out, NextCodePoint(text, at));
    return out;
}

bool Windows1252FromUtf8(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = NextCodePoint(text, at);
        // Characters whose byte equals their number. The last test indexes the table only for
        // 0x80-0x9F, because smaller values have already passed the first one.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || (c < 0xA0 && kHigh1252[c - 0x80] == 0)) {
            out += static_cast<char>(c);
            continue;
        }
        // U+20AC is found at index 0 and becomes byte 0x80. The table's zeros cannot match, since
        // U+0000 was handled above. On failure `out` keeps the part converted so far.
        int found = -1;
        for (int i = 0; i < 32 && found < 0; ++i)
            if (kHigh1252[i] == c)
                found = i;
        if (found < 0)
            return false;
        out += static_cast<char>(0x80 + found);
    }
    return true;
}

std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count)
        NextCodePoint(text, at);
    return count;
}

std::string_view FirstCharacters(std::string_view text, std::size_t characters)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < characters && at < text.size(); ++i)
        NextCodePoint(text, at);
    // `at` never passes the end, so asking for too many characters gives the whole text. The
    // result points into the caller's bytes and must not outlive them.
    return text.substr(0, at);
}
