// CString: the framework's byte string. Text is a run of bytes (games use
// single-byte text); embedded NUL bytes are kept by the string but end the
// text seen through `operator const char*`.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/dialogs/MfcExport.h"

class ZNMFC_API CString {
public:
    CString() = default;
    CString(const char* text);  // null reads as empty
    CString(const char* text, int length);
    CString(char ch, int repeat = 1);
    CString(const std::string& text) : m_s(text) {}

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }

    char GetAt(int index) const;            // 0 outside the text
    void SetAt(int index, char ch);          // ignored outside the text
    char operator[](int index) const { return GetAt(index); }

    operator const char*() const { return m_s.c_str(); }
    const char* c_str() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }

    CString& operator=(const char* text);
    CString& operator=(char ch);
    CString& operator+=(const CString& text);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);

    friend ZNMFC_API CString operator+(const CString& a, const CString& b);
    friend ZNMFC_API CString operator+(const CString& a, const char* b);
    friend ZNMFC_API CString operator+(const char* a, const CString& b);
    friend ZNMFC_API CString operator+(const CString& a, char b);

    // strcmp-style comparisons: < 0, 0 (equal) or > 0.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& TrimLeft(const char* chars = " \t\r\n\v\f");
    CString& TrimRight(const char* chars = " \t\r\n\v\f");

    int Find(char ch, int start = 0) const;           // -1 when absent
    int Find(const char* text, int start = 0) const;  // -1 when absent
    int ReverseFind(char ch) const;
    int FindOneOf(const char* chars) const;

    int Replace(const char* from, const char* to);  // returns the number replaced
    int Replace(char from, char to);
    int Remove(char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);

    // Direct buffer access: at least `minLength` bytes writable; ReleaseBuffer
    // takes the text up to the first NUL (or `newLength` bytes).
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

protected:
    std::string m_s;
};

ZNMFC_API bool operator==(const CString& a, const CString& b);
ZNMFC_API bool operator==(const CString& a, const char* b);
ZNMFC_API bool operator==(const char* a, const CString& b);
ZNMFC_API bool operator!=(const CString& a, const CString& b);
ZNMFC_API bool operator!=(const CString& a, const char* b);
ZNMFC_API bool operator!=(const char* a, const CString& b);
ZNMFC_API bool operator<(const CString& a, const CString& b);
