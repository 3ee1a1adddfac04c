// The library's char text is UTF-8 on every platform. What was stored by
// earlier builds or by the platform's single-byte functions may hold other
// bytes: those that are no valid UTF-8 are taken as Windows-1252, so such
// text is read without loss. Linked into each library that reads text
// (target zntext); internal, no part of the game's interface.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// True when `text` is valid UTF-8 (shortest forms, no surrogates, at most
// U+10FFFF).
bool IsUtf8(std::string_view text);

// The code point that starts at `at`, which then moves past it. A byte that
// starts no valid UTF-8 sequence is one Windows-1252 character (its five
// unassigned bytes stay the C1 controls of the same number). `at` must be
// below the text's size.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

// Appends `c` as UTF-8 (a surrogate or a value above U+10FFFF as U+FFFD).
void AppendUtf8(std::string& out, char32_t c);

// `text` as UTF-8: valid sequences kept as they are, every other byte taken
// as Windows-1252. Valid UTF-8 comes back unchanged.
std::string Utf8FromAnyText(std::string_view text);

// `text` (UTF-8) as Windows-1252, for check values earlier builds computed
// over single-byte text; false when a character has no Windows-1252 byte.
bool Windows1252FromUtf8(std::string_view text, std::string& out);

// The number of characters (code points) of `text`, read as NextCodePoint
// reads it.
std::size_t CharacterCount(std::string_view text);

// The first `characters` characters of `text`, never cutting one in two.
std::string_view FirstCharacters(std::string_view text, std::size_t characters);
