// ZnString: the core library's string, a CString with the parsing and editing
// helpers that games and the library use everywhere. Its text is UTF-8 on
// every platform (engine/core/Utf8Text.h: bytes that are no UTF-8, as earlier
// builds stored them, are read as Windows-1252); its helpers work on bytes
// and read numbers the same under any locale.
#pragma once

#include "engine/core/CoreExport.h"
#include "platform/dialogs/CString.h"

class ZNCORE_API ZnString : public CString {
public:
    ZnString() = default;
    ZnString(const char* text) : CString(text) {}
    ZnString(const char* text, int length) : CString(text, length) {}
    ZnString(const CString& text) : CString(text) {}
    ZnString(const std::string& text) : CString(text) {}
    ZnString(char ch, int repeat = 1) : CString(ch, repeat) {}

    ZnString& operator=(const char* text) { CString::operator=(text); return *this; }
    ZnString& operator=(const CString& text) { CString::operator=(text); return *this; }

    // Appends printf-formatted text.
    ZnString& appendf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Decimal integer as strtol reads it (leading blanks, sign, digits; 0 when
    // there are none), saturated to the signed 32-bit range. `end`, when given,
    // receives the position after the last character read.
    long atol(const char** end = nullptr) const;
    // Real number as strtod reads it in the C locale ("0.5" under any locale
    // the game sets; decimal, with exponent, inf and nan, no hexadecimal);
    // 0.0 when there is none. `end`, when given, receives the position after
    // the last character read.
    double atof(const char** end = nullptr) const;

    // Case-insensitive equality.
    bool equi(const char* text) const;
    // Case-sensitive test of the start / the end of the text.
    bool headequ(const char* text) const;
    bool tailequ(const char* text) const;
    // True when every character of the text is one of `chars` (also when empty).
    bool contains_only(const char* chars) const;
    // The first character, 0 for an empty text.
    char first() const;

    // Cuts the next token off the front and returns it. Delimiters in front of
    // the token are skipped, the delimiter after it is removed with it. With
    // `keepEmpty` non-zero, two delimiters in a row give an empty token instead.
    ZnString strtok(const char* delimiters, int keepEmpty = 0);

    // Removes characters of `chars` from both ends / from the end.
    ZnString& trim(const char* chars = " \t\n\r");
    ZnString& trimback(const char* chars = " \t\n\r");

    // Replaces every occurrence of `from`; returns the number replaced.
    int replace(const char* from, const char* to);
    ZnString& toupper();
    ZnString& tolower();

    // A copy with every occurrence of `text` removed.
    ZnString operator-(const char* text) const;
};
