/*
 * Implements the parsing, comparing and cutting helpers on top of CString, working directly on the
 * bytes in m_s or through CString's own editing calls. The editing helpers change the string in
 * place, and most return it so that calls can be chained.
 */
#include "engine/core/ZnString.h"

#include "engine/core/LocaleFreeDouble.h"

#include <cerrno>
#include <cmath>
#include <string_view>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>

ZnString& ZnString::appendf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Formatting into a separate string first keeps arguments that point into this string valid
    // until the text is complete.
    CString more;
    more.FormatV(format, args);
    va_end(args);
    *this += more;
    return *this;
}

long ZnString::atol(const char** end) const
{
    const char* s = c_str();
    char* stop = nullptr;
    errno = 0;
    // Read as long long so that the limits below work even where long has 32 bits: "3000000000"
    // gives 2147483647, and end still lies behind the last digit.
    long long v = std::strtoll(s, &stop, 10);
    if (end)
        *end = stop;
    if (v > INT32_MAX)
        v = INT32_MAX;
    if (v < INT32_MIN)
        v = INT32_MIN;
    return static_cast<long>(v);
}

double ZnString::atof(const char** end) const
{
    // Read without the locale: strtod would take "0.5" as 0 in a game that
    // set a German locale.
    const char* s = c_str();
    const char* p = s;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    // One leading "+" is stepped over, but not before a second sign; otherwise "+-5" would read as
    // -5.
    const char* number = *p == '+' && p[1] != '+' && p[1] != '-' ? p + 1 : p;
    double value = 0.0;
    const auto [stop, error] = LocaleFreeDouble(number, number + std::strlen(number), value);
    if (stop == number) {
        // Nothing was read, so end goes back to the very start, before any blanks skipped above.
        if (end)
            *end = s;
        return 0.0;
    }
    if (error == std::errc::result_out_of_range) {
        // As strtod: too small reads as 0, too large as infinity.
        const std::string_view text(number, static_cast<std::size_t>(stop - number));
        // The sign of the exponent decides: "1e-999" becomes 0 and "-1e999" minus infinity.
        const std::size_t e = text.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
        if (*number == '-')
            value = -value;
    }
    if (end)
        *end = stop;
    return value;
}

bool ZnString::equi(const char* text) const
{
    return CompareNoCase(text) == 0;
}

// A null or empty text counts as a match, here and in tailequ.
bool ZnString::headequ(const char* text) const
{
    if (!text)
        return true;
    const size_t n = std::strlen(text);
    return m_s.size() >= n && m_s.compare(0, n, text) == 0;
}

bool ZnString::tailequ(const char* text) const
{
    if (!text)
        return true;
    const size_t n = std::strlen(text);
    // The length test must come first, or size() - n would wrap below zero for a longer text.
    return m_s.size() >= n && m_s.compare(m_s.size() - n, n, text) == 0;
}

bool ZnString::contains_only(const char* chars) const
{
    if (!chars)
        return m_s.empty();
    // strchr would match a zero byte with the terminator of chars, so that byte is rejected
    // separately.
    for (char c : m_s)
        if (c == '\0' || !std::strchr(chars, c))
            return false;
    return true;
}

char ZnString::first() const
{
    return m_s.empty() ? '\0' : m_s[0];
}

// With "," as delimiter, "a,,b" gives "a" and leaves ",b"; the next call gives "b", or an empty
// token with keepEmpty.
ZnString ZnString::strtok(const char* delimiters, int keepEmpty)
{
    const std::string d(delimiters ? delimiters : "");
    size_t start = 0;
    if (!keepEmpty)
        start = m_s.find_first_not_of(d);
    // Only delimiters were left, or nothing: the string is emptied so that a loop running until it
    // is empty ends.
    if (start == std::string::npos) {
        m_s.clear();
        return ZnString();
    }
    size_t stop = m_s.find_first_of(d, start);
    ZnString token(m_s.substr(start, stop == std::string::npos ? std::string::npos : stop - start));
    m_s.erase(0, stop == std::string::npos ? std::string::npos : stop + 1);
    return token;
}

ZnString& ZnString::trim(const char* chars)
{
    TrimRight(chars);
    TrimLeft(chars);
    return *this;
}

ZnString& ZnString::trimback(const char* chars)
{
    TrimRight(chars);
    return *this;
}

int ZnString::replace(const char* from, const char* to)
{
    return Replace(from, to);
}

ZnString& ZnString::toupper()
{
    MakeUpper();
    return *this;
}

ZnString& ZnString::tolower()
{
    MakeLower();
    return *this;
}

ZnString ZnString::operator-(const char* text) const
{
    ZnString r(*this);
    r.Replace(text, "");
    return r;
}
