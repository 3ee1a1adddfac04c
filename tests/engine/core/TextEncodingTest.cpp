// The text conversions every library shares (engine/core/Utf8Text.h) and the
// file names made from a game's name (engine/core/SafeFileName.h).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SafeFileName.h"
#include "engine/core/Utf8Text.h"

namespace {

TEST(Utf8Text, TextInAnyBytesReadsAsUtf8)
{
    struct Case {
        const char* bytes;
        bool utf8;
        const char* read;  // as Utf8FromAnyText gives it
        size_t characters;
    } cases[] = {
        {"", true, "", 0},
        {"Ann", true, "Ann", 3},
        {"Zo\xC3\xAB", true, "Zo\xC3\xAB", 3},
        {"\xCE\xA9mega", true, "\xCE\xA9mega", 5},
        {"\xE6\x97\xA5\xE6\x9C\xAC", true, "\xE6\x97\xA5\xE6\x9C\xAC", 2},
        {"\xF0\x9F\x8E\xAE!", true, "\xF0\x9F\x8E\xAE!", 2},
        {"Ren\xE9", false, "Ren\xC3\xA9", 4},                         // Windows-1252
        {"\x80 \x8A \x9F", false, "\xE2\x82\xAC \xC5\xA0 \xC5\xB8", 5},  // its own letters in 0x80-0x9F
        {"\x81\x8D\x8F\x90\x9D", false, "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", 5},  // unassigned: C1
        {"\xC0\xAF", false, "\xC3\x80\xC2\xAF", 2},                  // an overlong "/"
        {"\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC", 3},    // a surrogate
        {"\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC", 4},  // above U+10FFFF
        {"Zo\xC3", false, "Zo\xC3\x83", 3},                           // cut short
        {"M\xFC" "ller \xC3\xBC", false, "M\xC3\xBCller \xC3\xBC", 8},   // both in one text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.bytes;
        const std::string read = Utf8FromAnyText(c.bytes);
        EXPECT_EQ(read, c.read) << c.bytes;
        EXPECT_TRUE(IsUtf8(read)) << c.bytes;
        EXPECT_EQ(CharacterCount(c.bytes), c.characters) << c.bytes;
        EXPECT_EQ(CharacterCount(read), c.characters) << c.bytes;
    }
}

TEST(Utf8Text, Windows1252FormOfUtf8)
{
    std::string single;
    ASSERT_TRUE(Windows1252FromUtf8("Ren\xC3\xA9 \xE2\x82\xAC \xC5\xB8 \xC2\x81", single));
    EXPECT_EQ(single, "Ren\xE9 \x80 \x9F \x81");
    EXPECT_EQ(Utf8FromAnyText(single), "Ren\xC3\xA9 \xE2\x82\xAC \xC5\xB8 \xC2\x81");
    EXPECT_FALSE(Windows1252FromUtf8("\xCE\xA9mega", single));
}

TEST(Utf8Text, FirstCharactersNeverCutsOneInTwo)
{
    EXPECT_EQ(FirstCharacters("Zo\xC3\xAB!", 3), "Zo\xC3\xAB");
    EXPECT_EQ(FirstCharacters("\xE6\x97\xA5\xE6\x9C\xAC", 1), "\xE6\x97\xA5");
    EXPECT_EQ(FirstCharacters("Ren\xE9", 10), "Ren\xE9");
    EXPECT_EQ(FirstCharacters("abc", 0), "");
}

// A game's name as a folder name: every name that worked keeps its folder;
// what Windows cannot hold is replaced and a hash of the name added.
TEST(SafeFileName, EveryNameGivesAFolderTheFileSystemTakes)
{
    const std::string hashOfQuestion = SafeFileName("Who Wants Gems?", FileNameRules::Windows).substr(15);
    ASSERT_EQ(hashOfQuestion.size(), 9u);
    EXPECT_EQ(hashOfQuestion[0], '-');
    struct Case {
        const char* name;
        const char* posix;
        const char* windows;  // "#" stands for "-" and the name's hash
    } cases[] = {
        {"Gem Catcher", "Gem Catcher", "Gem Catcher"},
        {"Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC", "Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC", "Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC"},
        {"a\\b/c", "a_b_c", "a_b_c"},  // as they always mapped
        {"..", "_..", "_.."},
        {"", "_", "_"},
        {"Who Wants Gems?", "Who Wants Gems?", "Who Wants Gems_#"},
        {"A*B<C>D|E\"F:G", "A*B<C>D|E\"F:G", "A_B_C_D_E_F_G#"},
        {"Tab\tGame", "Tab\tGame", "Tab_Game#"},
        {"Trailing. .", "Trailing. .", "Trailing___#"},
        {"Gems.", "Gems.", "Gems"},  // the folder Windows made of it
        {"Gems..", "Gems..", "Gems__#"},
        {"Gems. ", "Gems. ", "Gems__#"},
        {"CON", "CON", "_CON#"},
        {"con.txt", "con.txt", "_con.txt#"},
        {"Lpt9", "Lpt9", "_Lpt9#"},
        {"COM0", "COM0", "COM0"},
        {"CONSOLE", "CONSOLE", "CONSOLE"},
        {"NUL .x", "NUL .x", "_NUL .x#"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SafeFileName(c.name, FileNameRules::Posix), c.posix) << c.name;
        std::string windows = c.windows;
        if (windows.back() == '#') {
            windows.pop_back();
            const std::string got = SafeFileName(c.name, FileNameRules::Windows);
            ASSERT_GT(got.size(), 9u) << c.name;
            EXPECT_EQ(got.substr(0, got.size() - 9), windows) << c.name;
            EXPECT_EQ(got[got.size() - 9], '-') << c.name;
        } else {
            EXPECT_EQ(SafeFileName(c.name, FileNameRules::Windows), windows) << c.name;
        }
    }
    // The same name the same folder every time; names that differ only in
    // what was replaced keep apart.
    EXPECT_EQ(SafeFileName("Who Wants Gems?", FileNameRules::Windows),
              SafeFileName("Who Wants Gems?", FileNameRules::Windows));
    EXPECT_NE(SafeFileName("Who Wants Gems?", FileNameRules::Windows),
              SafeFileName("Who Wants Gems*", FileNameRules::Windows));
    EXPECT_NE(SafeFileName("Who Wants Gems?", FileNameRules::Windows), "Who Wants Gems_");
}

TEST(SafeFileName, LongNamesAreCutWithTheirHash)
{
    const std::string longName(300, 'x');
    for (FileNameRules rules : {FileNameRules::Posix, FileNameRules::Windows}) {
        const std::string got = SafeFileName(longName, rules);
        EXPECT_EQ(got.size(), 209u);
        EXPECT_NE(got, SafeFileName(longName + "y", rules));
    }
    // 100 Japanese characters are 300 bytes but 100 UTF-16 units: too long
    // for Linux, as they were for Windows.
    std::string japanese;
    for (int i = 0; i < 100; ++i)
        japanese += "\xE6\x97\xA5";
    EXPECT_EQ(SafeFileName(japanese, FileNameRules::Windows), japanese);
    const std::string cut = SafeFileName(japanese, FileNameRules::Posix);
    EXPECT_EQ(cut.size(), 198u + 9u);
    EXPECT_TRUE(IsUtf8(cut));
}

}  // namespace
