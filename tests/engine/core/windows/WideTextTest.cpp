// UTF-8 and UTF-16 at the border to the wide functions (WideText.h).
#include "engine/core/win32/WideText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WideText, Utf8AndWindows1252ToUtf16)
{
    // The third entry lies above U+FFFF and takes two UTF-16 units: U+1F3AE is D83C DFAE.
    struct Case {
        const char* utf8;
        std::wstring wide;
    } cases[] = {
        {"Zo\xC3\xAB", L"Zo\u00EB"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", L"\u65E5\u672C"},
        {"\xF0\x9F\x8E\xAE", L"\xD83C\xDFAE"},
        {"Ren\xE9 \x80", L"Ren\u00E9 \u20AC"},  // no UTF-8: Windows-1252
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideFromUtf8(c.utf8), c.wide) << c.utf8;
        // Valid UTF-8 comes back as it was. The Windows-1252 entry comes back as UTF-8 instead: E9
        // becomes C3 A9 and 80 becomes E2 82 AC.
        EXPECT_EQ(Utf8FromWide(c.wide), WideFromUtf8(c.utf8) == c.wide && std::string(c.utf8) != "Ren\xE9 \x80"
                                            ? std::string(c.utf8)
                                            : std::string("Ren\xC3\xA9 \xE2\x82\xAC"))
            << c.utf8;
    }
    EXPECT_EQ(Utf8FromWide(std::wstring(L"a\xD800z")), "a\xEF\xBF\xBDz");  // a lone surrogate
}

TEST(WideText, AnyBytesComeBackAsTheyWere)
{
    std::string every;
    for (int b = 1; b < 256; ++b)
        every += static_cast<char>(b);
    // Apart from the first part of the second text, these bytes break the UTF-8 rules: a lone E9,
    // a C3 without its second byte, all values from 1 to 255 in a row, and a surrogate encoded as
    // ED A0 80 before a valid character.
    for (const std::string& bytes : {std::string("Ren\xE9"), std::string("Zo\xC3\xAB \xC3("), every,
                                     std::string("\xED\xA0\x80\xF0\x9F\x8E\xAE")}) {
        EXPECT_EQ(BytesFromWide(WideFromBytes(bytes)), bytes);
    }
    EXPECT_EQ(WideFromBytes("Zo\xC3\xAB"), L"Zo\u00EB");  // UTF-8 stays proper text
}

}  // namespace
