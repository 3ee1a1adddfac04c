#include "PlayerFixture.h"

namespace {

namespace fs = std::filesystem;

TEST_F(PlayerTest, FreshInstallReadsNothingAndFirstWriteMakesTheDefaultPlayer)
{
    ZnString stored;
    EXPECT_STREQ(game->PlayerName(), "");
    EXPECT_STREQ(game->GetProgressString("Level"), "");
    EXPECT_FALSE(Stored(stored));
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
    Write(data / "PLAYER1.PLR", "[Params]\nname=Bert\n");
    game->Put("CurrentPlayerFile", "PLAYER0.PLR");
    EXPECT_STREQ(game->PlayerName(), "Anna");
    EXPECT_STREQ(game->GetProgressString("level"), "7");
    game->Put("CurrentPlayerFile", "PLAYER1.PLR");
    EXPECT_STREQ(game->PlayerName(), "Bert");
    EXPECT_STREQ(game->GetProgressString("Level"), "");
    game->SetProgressString("Level", "1");
    game->Put("CurrentPlayerFile", "PLAYER0.PLR");
    EXPECT_STREQ(game->GetProgressString("Level"), "7");
}

TEST_F(PlayerTest, ANamedFileThatIsGoneReadsEmpty)
{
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
    Write(top / "evil.plr", outside);
    Write(data / "sub" / "x.plr", outside);
    Write(data / "Default Player.plr", "[Params]\nName=Dee\n");
    const std::string unsafe[] = {"../evil.plr", (top / "evil.plr").string(), "sub/x.plr", "sub\\x.plr",
                                  "..\\evil.plr", "..", ""};
    for (const std::string& value : unsafe) {
        game->Put("CurrentPlayerFile", value.c_str());
        EXPECT_STREQ(game->PlayerName(), "Dee") << value;
        EXPECT_STREQ(game->GetProgressString("Level"), "") << value;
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
        EXPECT_EQ(Read(data / "PLAYER0.PLR"), f.bytes) << f.what;
    }
}

TEST_F(PlayerTest, ProgressValuesRoundTripOrAreRefusedUntouched)
{
    const char* kept[] = {"Zoë = [x]; y", "40 characters ÄÖÜäöüß long 1234567890", "a=b", "[Section]", ";comment"};
    for (const char* value : kept) {
        game->SetProgressString("Note", value);
        EXPECT_STREQ(game->GetProgressString("Note"), value);
    }
    // The INI format cannot hold a line break: the old value stays.
    game->SetProgressString("Note", "two\nlines");
    EXPECT_STREQ(game->GetProgressString("Note"), ";comment");
}

}  // namespace
