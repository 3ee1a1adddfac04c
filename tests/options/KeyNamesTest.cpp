#include <gtest/gtest.h>

#include "options/KeyNames.h"

namespace {

struct NameCase {
    int code;
    const char* name;
};

// Every named key, a few characters, and codes that have no name.
const NameCase kNames[] = {
    {3014656, "Del"},   {2949120, "Ins"},   {2424832, "Left"},   {2555904, "Right"},
    {2490368, "Up"},    {2621440, "Down"},  {2162688, "Pgup"},   {2228224, "Pgdn"},
    {1114112, "Ctrl"},  {1048576, "Shift"}, {1179648, "Alt"},    {2359296, "Home"},
    {2293760, "End"},   {9, "Tab"},         {27, "Esc"},         {13, "Enter"},
    {32, "Space"},      {65, "A"},          {97, "a"},           {'5', "5"},
    {7340032, "7340032"},                    // F1: a virtual key without a name
    {-5, "4294967291"},                      // negative codes show as unsigned numbers
    {0, "0"},                                // what a non-number in the file reads as
    {256, "256"},
};

TEST(KeyNames, NamesEveryKindOfCode)
{
    for (const NameCase& c : kNames)
        EXPECT_STREQ(KeyName(c.code), c.name) << c.code;
}

TEST(KeyNames, CodeOfNameGivesTheCodeBack)
{
    // Everything the capture field can show: the table, characters 1..255, numbers.
    for (int i = 0; i < g_namedKeyCount; ++i)
        EXPECT_EQ(KeyCode(KeyName(g_namedKeys[i].Code())), g_namedKeys[i].Code()) << g_namedKeys[i].name;
    for (int ch = 1; ch < 256; ++ch)
        EXPECT_EQ(KeyCode(KeyName(ch)), ch) << ch;
    EXPECT_EQ(KeyCode(KeyName(7340032)), 7340032);
}

TEST(KeyNames, ReadsTexts)
{
    EXPECT_EQ(KeyCode("5"), 53);  // one digit is the digit's key
    EXPECT_EQ(KeyCode("12"), 12);
    EXPECT_EQ(KeyCode("Space"), 32);
    EXPECT_EQ(KeyCode("space"), 's');  // names match with their letter case
    EXPECT_EQ(KeyCode("\xE9"), 0xE9);  // characters above 127 read unsigned
    EXPECT_EQ(KeyCode("\xC3\xA9"), 0xE9);  // and in UTF-8 as their code point
    EXPECT_EQ(KeyCode("\u0416"), 0x416);
    EXPECT_EQ(KeyCode("\u65e5\u672c"), 0x65E5);
    EXPECT_EQ(KeyCode("\U0001F3B2"), 0x1F3B2);
    EXPECT_EQ(KeyCode(""), 0);
}

TEST(KeyNames, TableHasVirtualKeysFirst)
{
    // Capture looks keys up by kind; naming searches virtual keys first.
    ASSERT_EQ(g_namedKeyCount, 17);
    for (int i = 0; i < g_namedKeyCount; ++i)
        EXPECT_EQ(g_namedKeys[i].kind, i < 13 ? ZnNamedKey::VirtualKey : ZnNamedKey::Character);
    EXPECT_STREQ(FindNamedKey(ZnNamedKey::VirtualKey, 0x25)->name, "Left");
    EXPECT_STREQ(FindNamedKey(ZnNamedKey::Character, 9)->name, "Tab");
    EXPECT_EQ(FindNamedKey(ZnNamedKey::VirtualKey, 0x70), nullptr);
    EXPECT_EQ(FindNamedKey(ZnNamedKey::Character, 8), nullptr);
}

}  // namespace
