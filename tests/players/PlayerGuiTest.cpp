// The player group of the options dialog in a real window (FLTK back end on
// the test display, Win32 under Wine), driven with the X server's mouse and keyboard: players are
// created, renamed, deleted and chosen, then the files and the registry are
// checked.
#include "PlayerFixture.h"

#include <chrono>
#include <thread>

#include "engine/core/LIST.h"
#include "engine/core/ZnInifile.h"
#include "engine/sound/ZnMidi.h"
#include "options/KEYDEF.h"
#include "tests/realuser/RealUser.h"

namespace {

namespace fs = std::filesystem;

// The Win32 back end's drop-down list is the system's own window, which the
// test's window search through X does not find under Wine.
bool Win32Controls()
{
    return std::string(ZnDialogBackendName()) == "win32";
}

TEST_F(PlayerTest, PlayersAreManagedInARealWindow)
{
    if (!RealUser::Available())
        GTEST_SKIP() << "no display or no xdotool";
    Write(data / "Default Player.plr", "[Params]\nName=Dee\n");
    // Typed and stored as UTF-8, in any script.
    const std::string typed = "Zoë [1]=;x Ωmega 日本";
    const std::string renamed = typed;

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

// A game with every part of the options dialog: the sound library, the
// technology group and "Advanced ...".
class FullOptionsGame : public PlayerGame {
public:
    using PlayerGame::PlayerGame;
    bool UsesSoundLibrary() override { return true; }
    bool Supports3D() override { return true; }
    bool HasAdvancedOptions() override { return true; }
};

// The options and keyboard dialogs worked with the keyboard alone: a player
// chosen in the drop-down and renamed in three scripts (the refused name,
// asked again, is typed over), both volumes, both radio groups, an action
// chosen and its key captured; then what is stored is read back.
TEST_F(PlayerTest, OptionsAndKeyboardDialogsWorkWithTheKeyboardAlone)
{
    if (!RealUser::Available())
        GTEST_SKIP() << "no display or no xdotool";
    Write(data / "Default Player.plr", "[Params]\nName=Dee\n");
    Write(data / "PLAYER0.PLR", "[Params]\nName=Anna\n");
    game.reset();
    game = std::make_unique<FullOptionsGame>(gameName.c_str());
    // Settings as a first run has them, but "Direct Draw" checked: the arrows reach "Auto".
    for (const char* setting : {"EnableMusic", "EnableSounds", "MusicVolume", "FXVolume"})
        game->Delete(setting);
    game->Put("AutoEnable3D", DWORD{0});
    ZnReg(*game, "Zadido").Delete("ScreenMode");
    const fs::path ini = top / "keys.ini";
    KEYDEF records[] = {{"Walk", 'a'}, {"Jump", 0x26 << 16}, {"Fire", 32}};
    LIST<KEYDEF*> keys;
    for (KEYDEF& k : records)
        keys.AddTail(&k);
    game->InitializeKeyboardLayout(keys, ZnInifile(ini.string().c_str()), "Keys");
    const std::string name = "Zoë Ωmega 日本";

    std::string jump;
    std::thread player([&] {
        RealUser user;
        const std::string w = user.Window("Options");
        if (w.empty())
            return;
        user.Focus(w);
        // The drop-down has the first focus: open it, move in it, close it;
        // a letter chooses Anna.
        user.Keys("alt+Down Down Up");
        user.Shot(w, "players_keyboard_list_open");
        user.Keys("Return a");
        // Tab to "Rename" and press it.
        user.Keys("Tab Tab Tab space");
        std::string q = user.Window("");
        user.Focus(q);
        user.Type("dee");  // in use: refused, asked again with it selected
        user.Keys("Return");
        user.Gone(q);
        q = user.Window("");
        user.Focus(q);
        user.Shot(q, "players_keyboard_asked_again");
        user.Type(name);
        user.Keys("Return");
        user.Gone(q);
        user.Focus(w);
        // The focus is on "Ok": back to the technology group, "Auto"; the
        // appearance group, "Play In a Window"; the music volume 70 -> 59;
        // the effects volume 100 -> 12.
        user.Keys("shift+Tab shift+Tab shift+Tab Right");
        user.Keys("shift+Tab Right");
        user.Keys("shift+Tab Prior Left");
        user.Keys("shift+Tab Home Right Right Next");
        user.Shot(w, "players_keyboard_options");
        // On to "Advanced ..." and the keyboard dialog.
        user.Keys("Tab Tab Tab Tab space");
        const std::string k = user.Window("Keyboard Settings");
        if (k.empty())
            return;
        user.Focus(k);
        // The action list has the focus: Space, End, Up choose "Jump"; Tab
        // goes on to the capture field, where Right is captured.
        user.Keys("space End Up Tab Right");
        user.Shot(k, "players_keyboard_captured");
        // The capture field keeps every key (Tab, Esc, Alt too): leaving it
        // takes the mouse, on "&Assign".
        user.Click(k, 116, 71, 92, 14);
        RealUser::Until(
            [&] {
                jump = ZnInifile(ini.string().c_str()).GetValue("Keys", "Jump").c_str();
                return jump == "2555904";
            },
            std::chrono::seconds(10));
        // "&Assign" was disabled with the focus on it: Enter goes to the
        // default button, "Done".
        user.Focus(k);
        user.Keys("Return");
        user.Gone(k);
        user.Focus(w);
        // The focus is back on "Advanced ...": on to "Ok".
        user.Keys("Tab Tab space");
        if (!user.Gone(w))
            user.Keys("Escape Escape Escape");  // whatever is still open closes: the test ends, failed

    });
    game->DisplayOptionsDialog();
    player.join();

    ZnString current;
    ASSERT_TRUE(Stored(current));
    EXPECT_STREQ(current, "PLAYER0.PLR");
    EXPECT_EQ(Read(data / "PLAYER0.PLR"), "[Params]\nName=" + name + "\n");
    EXPECT_EQ(Read(data / "PLAYER0.PLR").find("Name=Zo\xC3\xAB \xCE\xA9mega \xE6\x97\xA5\xE6\x9C\xAC"), 9u);
    auto value = [&](const char* name, const char* subkey = "") {
        ZnReg key(*game, subkey);
        DWORD v = 0;
        return key.Get(name, v) ? static_cast<long>(v) : -1000L;
    };
    EXPECT_EQ(value("MusicVolume"), 59);
    EXPECT_EQ(value("FXVolume"), 12);
    EXPECT_EQ(value("EnableMusic"), 1);
    EXPECT_EQ(value("EnableSounds"), 1);
    EXPECT_EQ(value("AutoEnable3D"), 1);
    EXPECT_EQ(value("ScreenMode", "Zadido"), 0);
    EXPECT_EQ(ZnMidi::GetDefaultVolume(), 59);
    EXPECT_EQ(jump, "2555904");
    EXPECT_EQ(records[1].key, 0x27 << 16);
    EXPECT_EQ(Read(data / "Default Player.plr"), "[Params]\nName=Dee\n");
}

// The drop-down of 101 players opens a list that fits on the screen and
// scrolls: the keys reach its last entry, which "Ok" makes current.
TEST_F(PlayerTest, ALongPlayerListFitsOnTheScreenAndScrolls)
{
    if (!RealUser::Available())
        GTEST_SKIP() << "no display or no xdotool";
    if (Win32Controls())
        GTEST_SKIP() << "the list's height is measured through X, where Wine's list window is not found";
    Write(data / "Default Player.plr", "[Params]\nName=Dee\n");
    for (int i = 0; i < 100; ++i)
        Write(data / ("PLAYER" + std::to_string(i) + ".PLR"), "[Params]\nName=P" + std::to_string(i) + "\n");
    int tallest = -1;
    std::thread player([&] {
        RealUser user;
        const std::string w = user.Window("Options");
        if (w.empty())
            return;
        user.Click(w, 38, 15, 146, 12);  // opens the list
        user.Keys("End");
        user.Shot(w, "players_long_list");
        // The tallest window of this program on the screen now (the root
        // window, which matches any search, left out).
        const std::string heights = RunOnHost("for w in $(xdotool search --onlyvisible " + ThisProcessWindows() +
                                              " '' | grep -vx \"$(xdotool search --maxdepth 0 --name '')\"); do "
                                              "xdotool getwindowgeometry $w; done | sed -n "
                                              "'s/.*Geometry: [0-9]*x\\([0-9]*\\).*/\\1/p' | sort -n | tail -n 1");
        tallest = heights.empty() ? -1 : std::stoi(heights);
        user.Keys("Return");
        user.Click(w, 198, 172, 50, 14);  // "Ok", moved up by the hidden "Technology" group
        user.Gone(w);
    });
    game->DisplayOptionsDialog();
    player.join();

    EXPECT_GT(tallest, 0);
    EXPECT_LT(tallest, 1024 / 2) << "a window runs off the screen";
    ZnString current;
    ASSERT_TRUE(Stored(current));
    ZnInifile last((data / current.c_str()).string().c_str());
    EXPECT_STREQ(last.GetValue("Params", "Name"), "P99") << current.c_str();
}

}  // namespace
