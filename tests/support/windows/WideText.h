// UTF-8 to UTF-16 for the test support's system calls.
#pragma once

#include <windows.h>

#include <string>

namespace zntest {

inline std::wstring Wide(const std::string& text)
{
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                          wide.data(), static_cast<int>(wide.size()))));
    return wide;
}

}  // namespace zntest
