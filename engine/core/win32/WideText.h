// The library's char strings are UTF-8 on Windows too; the platform's wide
// functions take UTF-16. These convert at that border (the one converter
// between the two, target zntext), reading text as engine/core/Utf8Text.h
// does.
#pragma once

#include <string>
#include <string_view>

// `text` as UTF-16; bytes that are no valid UTF-8 are taken as Windows-1252
// (a name written in the old single-byte form finds the same file).
std::wstring WideFromUtf8(std::string_view text);
// The same for a C string; null reads as empty.
inline std::wstring WideFromUtf8(const char* text)
{
    return text ? WideFromUtf8(std::string_view(text)) : std::wstring();
}
// `text` (UTF-16) as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

// For stored values that must come back byte for byte (the settings store):
// valid UTF-8 as UTF-16, and every other byte B as the lone surrogate
// U+DC00 + B, which BytesFromWide turns back into B. Other programs see
// proper text wherever the bytes were UTF-8.
std::wstring WideFromBytes(std::string_view bytes);
std::string BytesFromWide(std::wstring_view text);
