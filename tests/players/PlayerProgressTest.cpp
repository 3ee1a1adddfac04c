/*
 * Checks how a game finds its current player's file and keeps progress values in it. The tests
 * write player files as raw bytes, select one through the registry value "CurrentPlayerFile", and
 * then read or save through the game. Results are compared with the bytes on disk as well as with
 * what the game reads back, so a save into the wrong file shows up.
 */
#include "PlayerFixture.h"

#include <cstdio>

#include "engine/core/ZnInifile.h"

namespace {

namespace fs = std::filesystem;

TEST_F(PlayerTest, FreshInstallReadsNothingAndFirstWriteMakesTheDefaultPlayer)
{
    ZnString stored;
    EXPECT_STREQ(game->PlayerName(), "");
    EXPECT_STREQ(game->GetProgressString("Level"), "");
    EXPECT_FALSE(Stored(stored));
    // Checked before the first save: the reads above must create neither a file nor a registry
    // value.
    EXPECT_TRUE(fs::is_empty(data));

    game->SetProgressString("Level", "3");
    ASSERT_TRUE(Stored(stored));
    EXPECT_STREQ(stored, "Default Player.plr");
    EXPECT_NE(Read(data / "Default Player.plr").find("[Progress]"), std::string::npos);
    EXPECT_NE(Read(data / "Default Player.plr").find("Level=3"), std::string::npos);
    EXPECT_STREQ(game->GetProgressString("Level"), "3");
}

TEST_F(PlayerTest, SwitchingTheCurrentPlayerSwitchesEveryValue)
{
    Write(data / "PLAYER0.PLR", "[Params]\nName=Anna\n[Progress]\nLevel=7\n");
    // The lower-case "name" here and "level" below check that keys are found whatever their case.
    Write(data / "PLAYER1.PLR", "[Params]\nname=Bert\n");
    game->Put("CurrentPlayerFile", "PLAYER0.PLR");
    EXPECT_STREQ(game->PlayerName(), "Anna");
    EXPECT_STREQ(game->GetProgressString("level"), "7");
    game->Put("CurrentPlayerFile", "PLAYER1.PLR");
    EXPECT_STREQ(game->PlayerName(), "Bert");
    EXPECT_STREQ(game->GetProgressString("Level"), "");
    // Saved for Bert only; Anna's 7, read after switching back, shows that her file was not
    // touched.
    game->SetProgressString("Level", "1");
    game->Put("CurrentPlayerFile", "PLAYER0.PLR");
    EXPECT_STREQ(game->GetProgressString("Level"), "7");
}

TEST_F(PlayerTest, ANamedFileThatIsGoneReadsEmpty)
{
    // A well-formed name without a file does not fall back to the default player, and reading does
    // not create the file.
    game->Put("CurrentPlayerFile", "PLAYER9.PLR");
    EXPECT_STREQ(game->PlayerName(), "");
    EXPECT_STREQ(game->GetProgressString("Level"), "");
    EXPECT_TRUE(fs::is_empty(data));
}

// A stored value must never lead the library out of the data folder.
TEST_F(PlayerTest, UnsafeCurrentPlayerFileMeansTheDefaultPlayer)
{
    fs::create_directories(data / "sub");
    const std::string outside = "[Params]\nName=Outsider\n[Progress]\nLevel=99\n";
    // Sits next to the data folder, exactly where "../evil.plr" would lead. Its name "Outsider"
    // and level 99 would give away a read that got there.
    Write(top / "evil.plr", outside);
    Write(data / "sub" / "x.plr", outside);
    Write(data / "Default Player.plr", "[Params]\nName=Dee\n");
    const std::string unsafe[] = {"../evil.plr", (top / "evil.plr").string(), "sub/x.plr", "sub\\x.plr",
                                  "..\\evil.plr", "..", ""};
    for (const std::string& value : unsafe) {
        game->Put("CurrentPlayerFile", value.c_str());
        EXPECT_STREQ(game->PlayerName(), "Dee") << value;
        EXPECT_STREQ(game->GetProgressString("Level"), "") << value;
        // Saving must go to the default player too; the byte comparisons after the loop show that
        // neither outside file was written.
        game->SetProgressString("Seen", value.c_str());
        EXPECT_STREQ(game->GetProgressString("Seen"), value.c_str()) << value;
    }
    EXPECT_EQ(Read(top / "evil.plr"), outside);
    EXPECT_EQ(Read(data / "sub" / "x.plr"), outside);
    EXPECT_FALSE(fs::exists(top / "data.plr"));
}

TEST_F(PlayerTest, BrokenPlayerFilesReadAsNobody)
{
    const struct {
        const char* what;
        std::string bytes;
    } files[] = {
        {"empty", ""},
        {"binary", std::string("\0\xff\x01[Params\x00Name=\xfe", 14)},
        {"no Params", "[Progress]\nLevel=2\n"},
        {"huge", "[Params]\nName=Big\n" + std::string(17 << 20, 'x')},
    };
    for (const auto& f : files) {
        Write(data / "PLAYER0.PLR", f.bytes);
        game->Put("CurrentPlayerFile", "PLAYER0.PLR");
        EXPECT_STREQ(game->PlayerName(), "") << f.what;
        EXPECT_STREQ(game->GetProgressString("Missing"), "") << f.what;
        // Reading must not repair or rewrite a broken file.
        EXPECT_EQ(Read(data / "PLAYER0.PLR"), f.bytes) << f.what;
    }
}

// Any text the game chooses is kept: formatted numbers with spaces in front,
// quotes, line breaks.
TEST_F(PlayerTest, EveryProgressValueRoundTrips)
{
    char level[16];
    // Gives "  7", with two spaces in front that a plain INI read would trim.
    std::snprintf(level, sizeof level, "%3d", 7);
    const std::string values[] = {level, "3 ", "\t", " ", "Zoë = [x]; y", "40 characters ÄÖÜäöüß long 1234567890",
                                  "a=b", "[Section]", ";comment", "\"quoted\"", "\"\"", "two\nlines\r\n",
                                  "C:\\Games\\", ""};
    for (const std::string& value : values) {
        // The same key is used throughout, so each save must also fully replace the value before
        // it.
        game->SetProgressString("Note", value.c_str());
        EXPECT_EQ(game->GetProgressString("Note").str(), value) << value;
    }
    // A value the plain form holds is stored as it is.
    game->SetProgressString("Level", "12");
    // Looks for the whole line, so quotes or escapes around 12 would fail, as would line ends
    // other than CR LF.
    EXPECT_NE(Read(data / "Default Player.plr").find("\r\nLevel=12\r\n"), std::string::npos);
}

// A key the player file cannot hold stores nothing (the rule is
// ZnInifile::IsStorable's); keys holding these characters elsewhere are kept.
TEST_F(PlayerTest, KeysThePlayerFileCannotHoldStoreNothing)
{
    for (const char* key : {"", " Level", "Level ", "\tLevel", "a=b", "[Level", ";Level", "two\nlines"}) {
        EXPECT_FALSE(ZnInifile::IsStorable("Progress", key)) << key;
        game->SetProgressString(key, "1");
        EXPECT_STREQ(game->GetProgressString(key), "") << key;
    }
    // Has to come before the next loop, whose saves create this file; a refused key must not even
    // leave an empty one.
    EXPECT_FALSE(fs::exists(data / "Default Player.plr"));
    for (const char* key : {"a[b]", "a;b", "Level 2", "\"Level\""}) {
        EXPECT_TRUE(ZnInifile::IsStorable("Progress", key)) << key;
        game->SetProgressString(key, key);
        EXPECT_STREQ(game->GetProgressString(key), key) << key;
    }
}

// A player file made read-only is left as it is and the save says so, as
// the platform's own INI functions do; the game is told, and the file keeps
// its read-only mark. A writable file takes the save and tells it too.
TEST_F(PlayerTest, AReadOnlyPlayerFileIsLeftAsItIs)
{
    const std::string before = "[Params]\nName=Zo\xC3\xAB\n[Progress]\nLevel=7\n";
    Write(data / "PLAYER0.PLR", before);
    game->Put("CurrentPlayerFile", "PLAYER0.PLR");
    EXPECT_TRUE(game->TrySetProgressString("Level", "8"));
    // Puts level 7 back after the successful save, so the later comparisons start from known
    // bytes.
    Write(data / "PLAYER0.PLR", before);
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(data / "PLAYER0.PLR", readOnly);
    EXPECT_FALSE(game->TrySetProgressString("Level", "9"));
    // This form returns nothing, so only the unchanged file shows that the save was refused.
    game->SetProgressString("Level", "10");
    EXPECT_EQ(Read(data / "PLAYER0.PLR"), before);
    // Catches a save that lifts the mark or swaps in a new file.
    EXPECT_EQ(fs::status(data / "PLAYER0.PLR").permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_STREQ(game->GetProgressString("Level"), "7");
    // Made writable again so that TearDown can delete it: Windows refuses to delete read-only
    // files.
    fs::permissions(data / "PLAYER0.PLR", fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
