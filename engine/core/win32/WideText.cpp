/*
 * Converts between UTF-8 and UTF-16 one code point at a time: a reader takes the next one and
 * moves `at` on, and an appender writes it in the other encoding. The Bytes pair also carries
 * stray bytes through as lone low surrogates.
 */
#include "engine/core/win32/WideText.h"

#include "engine/core/Utf8Text.h"

namespace {

void AppendUtf16(std::wstring& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<wchar_t>(c);
    } else {
        // U+1F600 leaves 0xF600 here: the top ten bits give 0xD83D, the low ten 0xDE00.
        c -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (c >> 10));
        out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    }
}

// The code point at `at` of UTF-16 `text`, `at` moved past it; a lone
// surrogate is returned as itself.
char32_t NextUtf16(std::wstring_view text, std::size_t& at)
{
    const char32_t c = static_cast<char16_t>(text[at++]);
    // A high surrogate at the very end has no partner to read, hence the size check.
    if (c >= 0xD800 && c <= 0xDBFF && at < text.size()) {
        const char32_t low = static_cast<char16_t>(text[at]);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            ++at;
            return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    return c;
}

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

std::wstring WideFromUtf8(std::string_view text)
{
    std::wstring wide;
    wide.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
        AppendUtf16(wide, NextCodePoint(text, at));
    return wide;
}

std::string Utf8FromWide(std::wstring_view text)
{
    std::string out;
    // Only a starting size: one UTF-16 unit can need three bytes.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
        AppendUtf8(out, NextUtf16(text, at));  // a lone surrogate becomes U+FFFD
    return out;
}

std::wstring WideFromBytes(std::string_view bytes)
{
    std::wstring wide;
    wide.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t start = at;
        const char32_t c = NextCodePoint(bytes, at);
        // One byte consumed with a value of 0x80 or more means it was not valid UTF-8, so the byte
        // itself is kept: 0xE9 becomes 0xDCE9.
        const bool utf8 = at - start > 1 || static_cast<unsigned char>(bytes[start]) < 0x80;
        if (utf8)
            AppendUtf16(wide, c);
        else
            wide += static_cast<wchar_t>(0xDC00 + static_cast<unsigned char>(bytes[start]));
    }
    return wide;
}

std::string BytesFromWide(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = NextUtf16(text, at);
        // Only bytes from 0x80 up are ever stored this way, so 0xDCE9 gives back 0xE9, while other
        // lone surrogates become U+FFFD.
        if (c >= 0xDC80 && c <= 0xDCFF)
            out += static_cast<char>(c - 0xDC00);
        else
            AppendUtf8(out, IsSurrogate(c) ? 0xFFFD : c);
    }
    return out;
}
