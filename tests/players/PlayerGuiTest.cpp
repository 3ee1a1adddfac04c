// The player group of the options dialog in a real window (FLTK back end on
// the test display, Win32 under Wine), driven with the X server's mouse and keyboard: players are
// created, renamed, deleted and chosen, then the files and the registry are
// checked.
#include "PlayerFixture.h"
#include "tests/realuser/RealUser.h"

namespace {

namespace fs = std::filesystem;

TEST_F(PlayerTest, PlayersAreManagedInARealWindow)
{
    if (!RealUser::Available())
        GTEST_SKIP() << "no display or no xdotool";
    Write(data / "Default Player.plr", "[Params]\nName=Dee\n");
    const std::string typed = "Zoë [1]=;x";
    // The framework keeps text in single bytes: the ë typed arrives as Latin-1.
    const std::string renamed = "Zo\xEB [1]=;x";

    std::thread player([&] {
        RealUser user;
        const std::string w = user.Window("Options");
        if (w.empty())
            return;
        // Template 133; the small dialogs (134, 137) have empty titles.
        auto question = [&](const std::string& answer) {
            const std::string q = user.Window("");
            user.Click(q, 7, 47, 172, 14);
            user.Type(answer);
            user.Click(q, 78, 64, 50, 14);  // "OK"
            user.Gone(q);
        };
        user.Click(w, 191, 15, 50, 12);  // "New Player"
        question("Anna");
        user.Click(w, 81, 31, 50, 12);  // "Rename" the new, chosen player
        question(typed);
        user.Click(w, 191, 15, 50, 12);
        question("Bert");
        user.Shot(w, "players_created");
        user.Click(w, 133, 31, 50, 12);  // "Delete" Bert
        const std::string yes = user.Window("");
        user.Click(yes, 34, 42, 50, 14);  // "Yes"
        user.Gone(yes);
        // Entry 0 (Dee) is chosen now; choose the renamed player from the list.
        user.Click(w, 38, 15, 146, 12);
        user.Shot(w, "players_list_open");
        user.Keys("Down Return");
        user.Shot(w, "players_chosen");
        user.Click(w, 198, 172, 50, 14);  // "Ok", moved up by the hidden "Technology" group
    });
    game->DisplayOptionsDialog();
    player.join();

    ZnString current;
    ASSERT_TRUE(Stored(current));
    EXPECT_STREQ(current, "PLAYER0.PLR");
    EXPECT_STREQ(game->PlayerName(), renamed.c_str());
    EXPECT_NE(Read(data / "PLAYER0.PLR").find("Name=" + renamed), std::string::npos);
    EXPECT_FALSE(fs::exists(data / "PLAYER1.PLR"));
    EXPECT_EQ(Read(data / "Default Player.plr"), "[Params]\nName=Dee\n");
}

}  // namespace
