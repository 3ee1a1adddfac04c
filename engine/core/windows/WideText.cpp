/*
 * Converts by calling the Windows function twice: once for the length, then into a string of
 * exactly that size.
 */
#include "engine/core/windows/WideText.h"

#include "engine/core/windows/Win32.h"

std::wstring WideFromUtf8(const std::string& text)
{
    // The conversion fails on a zero length, so empty text is answered here.
    if (text.empty())
        return std::wstring();
    // The explicit length keeps embedded nulls and leaves the terminator out of the count.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string Utf8FromWide(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string narrow(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), n, nullptr,
                          nullptr);
    return narrow;
}
