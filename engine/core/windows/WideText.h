// The library's char strings are UTF-8 on Windows too; the platform's wide
// functions take UTF-16. These convert at that border. Internal to the core
// library.
#pragma once

#include <string>

// `text` (UTF-8) as UTF-16; bytes that are no valid UTF-8 become U+FFFD.
std::wstring WideFromUtf8(const std::string& text);
// `text` (UTF-16) as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(const std::wstring& text);
