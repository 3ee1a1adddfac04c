/*
 * Implements a byte string on top of one std::string, m_s, with int positions and lengths. Editing
 * methods change m_s in place and return the string itself, the new length or the number of
 * changes, while Mid, Left and Right build new strings. Positions are checked or clamped against
 * GetLength before they reach std::string, which would throw on a bad one. GetBuffer and
 * ReleaseBuffer form a pair: the length is settled only when the second is called.
 */
#include "platform/dialogs/CString.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

CString::CString(const char* text) : m_s(text ? text : "") {}

// Copies exactly `length` bytes, NULs included; a null text or a length of 0 or less leaves the
// string empty.
CString::CString(const char* text, int length)
{
    if (text && length > 0)
        m_s.assign(text, static_cast<size_t>(length));
}

CString::CString(char ch, int repeat)
{
    if (repeat > 0)
        m_s.assign(static_cast<size_t>(repeat), ch);
}

char CString::GetAt(int index) const
{
    return index >= 0 && index < GetLength() ? m_s[static_cast<size_t>(index)] : '\0';
}

void CString::SetAt(int index, char ch)
{
    if (index >= 0 && index < GetLength())
        m_s[static_cast<size_t>(index)] = ch;
}

CString& CString::operator=(const char* text)
{
    if (!text) {
        m_s.clear();
    } else if (text >= m_s.data() && text <= m_s.data() + m_s.size()) {
        // The temporary is complete before m_s changes, so s = s.c_str() + 2 on "hello" gives
        // "llo".
        m_s = std::string(text);  // assigning a part of ourselves
    } else {
        m_s = text;
    }
    return *this;
}

CString& CString::operator=(char ch)
{
    m_s.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& text)
{
    m_s += text.m_s;
    return *this;
}

CString& CString::operator+=(const char* text)
{
    // Null appends nothing. The temporary copy keeps the source intact when it points into this
    // string, whose buffer may move as it grows.
    if (text)
        m_s += std::string(text);
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_s += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, const char* b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const char* a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, char b)
{
    CString r(a);
    r += b;
    return r;
}

int CString::Compare(const char* text) const
{
    return std::strcmp(m_s.c_str(), text ? text : "");
}

int CString::CompareNoCase(const char* text) const
{
    return ::strcasecmp(m_s.c_str(), text ? text : "");
}

CString CString::Mid(int first) const
{
    // The full length is more than enough from any later start; the two-argument form cuts it
    // down.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    // The start is clamped first because the limit for the count depends on it: Mid(3, 10) on
    // "hello" takes 2 bytes, "lo". A negative start becomes 0 without shortening the count.
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    // Clamping before the subtraction keeps the start between 0 and the length; Right(2) on
    // "hello" starts at 3.
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString& CString::MakeUpper()
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 have where char is signed.
    for (char& c : m_s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::TrimLeft(const char* chars)
{
    size_t n = 0;
    // strchr also finds the terminating NUL of `chars`, so without the NUL test an embedded NUL
    // would be trimmed as if it were listed.
    while (n < m_s.size() && m_s[n] != '\0' && std::strchr(chars, m_s[n]))
        ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimRight(const char* chars)
{
    // n ends as the new length: "ab  " goes from 4 to 2.
    size_t n = m_s.size();
    while (n > 0 && m_s[n - 1] != '\0' && std::strchr(chars, m_s[n - 1]))
        --n;
    m_s.erase(n);
    return *this;
}

int CString::Find(char ch, int start) const
{
    // A start equal to the length is allowed and simply finds nothing.
    if (start < 0 || start > GetLength())
        return -1;
    size_t at = m_s.find(ch, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* text, int start) const
{
    // An empty text is found at `start` itself, even at the very end.
    if (!text || start < 0 || start > GetLength())
        return -1;
    size_t at = m_s.find(text, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const
{
    size_t at = m_s.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* chars) const
{
    if (!chars || !*chars)
        return -1;
    size_t at = m_s.find_first_of(chars);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(const char* from, const char* to)
{
    if (!from || !*from)
        return 0;
    // A null `to` reads as empty, so the matches are deleted.
    const std::string f(from), t(to ? to : "");
    std::string out;
    int count = 0;
    size_t pos = 0;
    // The search goes on behind each match in the old text, so inserted text is not searched
    // again: replacing "aa" by "a" in "aaa" gives "aa" and a count of 1.
    for (size_t at; (at = m_s.find(f, pos)) != std::string::npos; pos = at + f.size()) {
        out.append(m_s, pos, at - pos);
        out += t;
        ++count;
    }
    // The rest after the last match is added here; with no match m_s stays untouched.
    if (count) {
        out.append(m_s, pos, std::string::npos);
        m_s.swap(out);
    }
    return count;
}

int CString::Replace(char from, char to)
{
    int count = 0;
    for (char& c : m_s)
        if (c == from) {
            c = to;
            ++count;
        }
    return count;
}

int CString::Remove(char ch)
{
    const size_t before = m_s.size();
    // std::remove moves the kept bytes forward and erase cuts off the leftover tail; the drop in
    // size is the count.
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, const char* text)
{
    // A position outside the text moves to the nearer end instead of failing.
    index = std::clamp(index, 0, GetLength());
    if (text)
        m_s.insert(static_cast<size_t>(index), text);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // A count reaching past the end deletes up to the end; an index outside the text deletes
    // nothing.
    if (index >= 0 && index < GetLength() && count > 0)
        m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    // The measuring pass uses up its argument list, so it works on a copy and leaves `args` for
    // the real pass.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        m_s.clear();
        return;
    }
    // One byte extra for the NUL that vsnprintf writes; the resize below takes it off again.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    // Swapped in last, so arguments may point into this very string, as in s.Format("%s!",
    // s.c_str()).
    m_s.swap(out);
}

char* CString::GetBuffer(int minLength)
{
    // Grows but does not shrink. The added bytes are NUL, so ReleaseBuffer without a length finds
    // the end of a shorter text written there.
    if (minLength > GetLength())
        m_s.resize(static_cast<size_t>(minLength));
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means up to the first NUL. A given length is limited to the current size,
    // so it can cut the text but not extend it.
    if (newLength < 0)
        m_s.resize(std::strlen(m_s.c_str()));
    else
        m_s.resize(std::min(static_cast<size_t>(newLength), m_s.size()));
}

// Compares all bytes, including those behind an embedded NUL.
bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
// Goes through strcmp, so it stops at the first NUL, and null equals an empty string.
bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, const char* b) { return !(a == b); }
bool operator!=(const char* a, const CString& b) { return !(a == b); }
bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }
