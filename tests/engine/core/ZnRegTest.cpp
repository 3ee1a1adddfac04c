/*
 * Checks ZnReg, which opens or creates a key and writes values, and ZnConstReg, which only reads,
 * against a scratch registry that the fixture provides. Values go in through ZnReg or the plain
 * registry functions and are read back through either class. Names are often spelled in another
 * case on the way back, because lookups must ignore it.
 */
#include "engine/core/ZnReg.h"

#include <gtest/gtest.h>

#include "platform/system/Registry.h"
#include "tests/support/ScratchRegistry.h"

namespace {

class ZnRegTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so nothing is written when the
    // scratch registry is not ready.
    void SetUp() override { ASSERT_TRUE(m_registry.Ready()); }

    // Uses RegOpenKeyExA, which never creates a key, so that asking does not change the answer.
    static bool KeyExists(const char* path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    zntest::ScratchRegistry m_registry;
};

TEST_F(ZnRegTest, OpenCreatesMissingKeysAndValuesRoundTrip)
{
    ZnReg game(HKEY_CURRENT_USER, "Software\\Crystal Maze");
    ASSERT_TRUE(game.IsOpen());
    // Opening a key below an open one creates it, as KeyExists confirms independently of ZnReg.
    ZnReg zadido(game, "Zadido");
    ASSERT_TRUE(zadido.IsOpen());
    EXPECT_TRUE(KeyExists("Software\\Crystal Maze\\Zadido"));

    EXPECT_TRUE(zadido.Put("ScreenMode", DWORD{2}));
    EXPECT_TRUE(game.Put("CurrentPlayerFile", "Ann.plr"));
    DWORD mode = 0;
    ZnString file;
    EXPECT_TRUE(zadido.Get("screenmode", mode));
    EXPECT_EQ(mode, 2u);
    EXPECT_TRUE(game.Get("CurrentPlayerFile", file));
    EXPECT_EQ(file, "Ann.plr");

    EXPECT_TRUE(game.Delete("CurrentPlayerFile"));
    EXPECT_FALSE(game.Get("CurrentPlayerFile", file));
    // The value is already gone, and deleting a missing value reports failure.
    EXPECT_FALSE(game.Delete("CurrentPlayerFile"));

    ZnReg closed;
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_FALSE(closed.Put("x", DWORD{1}));
    // A key opened below a closed one is closed too.
    ZnReg belowClosed(closed, "Sub");
    EXPECT_FALSE(belowClosed.IsOpen());
}

TEST_F(ZnRegTest, GetPutStoresTheDefaultOnlyWhenMissing)
{
    ZnReg game(HKEY_CURRENT_USER, "Software\\Game");
    int volume = -1;
    EXPECT_FALSE(game.GetPut("MusicVolume", volume, 80));
    EXPECT_EQ(volume, 80);
    EXPECT_TRUE(game.Put("MusicVolume", DWORD{35}));
    // The stored 35 wins over the default 80, and the result now says the value was there.
    EXPECT_TRUE(game.GetPut("MusicVolume", volume, 80));
    EXPECT_EQ(volume, 35);

    int negative = 0;
    EXPECT_FALSE(game.GetPut("Offset", negative, -5));
    // The default here is 0, so the -5 can only come from the store, with its sign intact.
    EXPECT_TRUE(game.GetPut("Offset", negative, 0));
    EXPECT_EQ(negative, -5);

    ZnString name;
    EXPECT_FALSE(game.GetPut("Player", name, "Guest"));
    EXPECT_EQ(name, "Guest");
    game.Put("Player", "Ann");
    EXPECT_TRUE(game.GetPut("Player", name, "Guest"));
    EXPECT_EQ(name, "Ann");
}

TEST_F(ZnRegTest, PutTogetherStoresEveryText)
{
    ZnReg scores(HKEY_CURRENT_USER, "Software\\Game\\HighScores");
    ZnString table("Ann?1200?20070620194712");
    // A null text is stored as an empty value, which then reads as present.
    EXPECT_TRUE(scores.PutTogether({{"Easy", table}, {"EasyCheck", "0123abcd"}, {"Empty", nullptr}}));
    ZnString text;
    ZnConstReg checks(HKEY_CURRENT_USER, "Software\\Game\\Highscores");
    EXPECT_TRUE(checks.Get("Easy", text));
    EXPECT_EQ(text, table);
    EXPECT_TRUE(checks.Get("EasyCheck", text));
    EXPECT_EQ(text, "0123abcd");
    EXPECT_TRUE(checks.Get("Empty", text));
    EXPECT_EQ(text, "");

    ZnReg closed;
    EXPECT_FALSE(closed.PutTogether({{"Easy", "x"}}));
}

TEST_F(ZnRegTest, ValueOfTheWrongTypeReadsAsMissing)
{
    ZnReg game(HKEY_CURRENT_USER, "Software\\Game");
    game.Put("Number", DWORD{7});
    game.Put("Text", "7");
    ZnString text;
    DWORD number = 0;
    EXPECT_FALSE(game.Get("Number", text));
    EXPECT_FALSE(game.Get("Text", number));
    const BYTE bytes[] = {1, 2, 3, 4};
    // Four bytes, the size of a DWORD, so that only the type can tell the value from a number.
    RegSetValueExA(game.Key(), "Binary", 0, REG_BINARY, bytes, sizeof(bytes));
    EXPECT_FALSE(game.Get("Binary", number));
    EXPECT_FALSE(ZnConstReg(game.Key(), "").Get("Binary", text));

    // GetPut replaces a value of the wrong type with the default.
    EXPECT_FALSE(game.GetPut("Text", number, 3));
    EXPECT_EQ(number, 3u);
    // The text "7" has been replaced, so reading a number now succeeds.
    EXPECT_TRUE(game.Get("Text", number));
}

TEST_F(ZnRegTest, ConstRegReadsAndNeverCreates)
{
    {
        ZnConstReg missing(HKEY_CURRENT_USER, "Software\\Nobody");
        EXPECT_FALSE(missing.IsOpen());
        ZnString text;
        EXPECT_FALSE(missing.Get("Anything", text));
    }
    // Asked after the reader is gone: neither opening nor reading may have left the key behind.
    EXPECT_FALSE(KeyExists("Software\\Nobody"));

    ZnReg game(HKEY_CURRENT_USER, "Software\\Game");
    ZnReg scores(game, "HighScores");
    scores.Put("Easy", "Ann?1200?20070620194712");
    // An empty subkey name opens the given key itself.
    ZnConstReg tables(scores.Key(), "");  // reads the key itself
    ZnString table;
    EXPECT_TRUE(tables.Get("easy", table));
    EXPECT_EQ(table, "Ann?1200?20070620194712");
    ZnConstReg below(game.Key(), "HIGHSCORES");
    EXPECT_TRUE(below.Get("Easy", table));
    game.Put("Quillmar", DWORD{1});
    DWORD flag = 0;
    EXPECT_TRUE(ZnConstReg(HKEY_CURRENT_USER, "Software\\Game").Get("Quillmar", flag));
    EXPECT_EQ(flag, 1u);
}

}  // namespace
