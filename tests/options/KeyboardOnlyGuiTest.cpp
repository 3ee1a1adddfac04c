// The options dialog (with its player group) and the keyboard settings dialog
// in real windows, worked with the X server's keyboard alone: a player is
// chosen with the drop-down's keys and renamed in several scripts, both
// volumes move with the slider keys, the arrows check "Play In a Window" and
// "Auto", an action is chosen with the list's keys and a key captured for it;
// then the registry, the player file and the key file are checked.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/ZnGameApp.h"
#include "engine/core/LIST.h"
#include "engine/core/ZnInifile.h"
#include "engine/core/ZnReg.h"
#include "options/KEYDEF.h"
#include "platform/system/Registry.h"
#include "tests/realuser/RealUser.h"
#include "tests/support/Environment.h"

namespace {

namespace fs = std::filesystem;

class KeyboardOnlyGame : public ZnSinglePlayerGameApp {
public:
    explicit KeyboardOnlyGame(const char* name) : ZnSinglePlayerGameApp(name) { Open(HKEY_CURRENT_USER, RegistryPath()); }
    bool UsesSoundLibrary() override { return true; }
    bool Supports3D() override { return true; }
    bool HasAdvancedOptions() override { return true; }

    long Value(const char* name, const char* subkey = "")
    {
        ZnReg key(*this, subkey);
        DWORD v = 0;
        return key.Get(name, v) ? static_cast<long>(v) : -1000;
    }
};

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(KeyboardOnlyGui, TheOptionsAndKeyboardDialogsWorkWithTheKeyboardAlone)
{
    if (!RealUser::Available())
        GTEST_SKIP() << "no display or no xdotool";
    const fs::path top = zntest::MakeFreshFolder("zn-keyboard-only");
    const fs::path data = top / "data";
    fs::create_directories(data);
    zntest::SetEnvironment("ZN_DATA_DIR", data.string().c_str());
    std::ofstream(data / "Default Player.plr", std::ios::binary) << "[Params]\nName=Dee\n";
    std::ofstream(data / "PLAYER0.PLR", std::ios::binary) << "[Params]\nName=Anna\n";
    const fs::path ini = top / "keys.ini";

    const std::string gameName = "Keyboard Only " + std::to_string(zntest::CurrentProcessId());
    KeyboardOnlyGame game(gameName.c_str());
    // The values the dialog starts from, whatever an earlier run (of the
    // same process id, under Wine) left in the registry.
    game.Delete("CurrentPlayerFile");
    game.Put("FXVolume", DWORD{100});
    game.Put("MusicVolume", DWORD{70});
    game.Put("AutoEnable3D", DWORD{0});  // "Direct Draw" checked, so that the arrows can check "Auto"
    ZnReg(game, "Zadido").Put("ScreenMode", DWORD{1});  // full screen
    KEYDEF records[] = {{"Walk", 'a'}, {"Jump", 0x26 << 16}, {"Fire", 32}, {"Back", 'b'}};
    LIST<KEYDEF*> keys;
    for (KEYDEF& k : records)
        keys.AddTail(&k);
    game.InitializeKeyboardLayout(keys, ZnInifile(ini.string().c_str()), "Keys");
    const std::string name = "Zoë Ωmega 日本";

    std::string fire;
    std::thread player([&] {
        RealUser user;
        const std::string w = user.Window("Options");
        if (w.empty())
            return;
        // The focus starts in the player drop-down, on Dee: Down, Up, then
        // the list opened with Alt+Down and an entry taken with Enter.
        user.Keys("Down Up alt+Down Down Return");
        // Tab to "Rename" (past "New Player" and "Clear"), Space presses it.
        user.Keys("Tab Tab Tab space");
        auto answer = [&](const std::string& text) {
            const std::string q = user.Window("");
            user.Type(text);  // over the answer, which is selected
            user.Keys("Return");
            user.Gone(q);
        };
        answer("Dee");  // in use: asked again, with "Dee" selected
        answer(name);
        // The focus is on "Ok" now. Tab comes round to the sound volume (past
        // the drop-down, four buttons and two check boxes): two pages and a
        // line down from 100; the music volume a page and a line up from 70.
        user.Keys("Tab Tab Tab Tab Tab Tab Tab Tab Prior Prior Left Tab Next Right");
        // Tab enters each radio group at its checked button; Right checks the next.
        user.Keys("Tab Right Tab Right");
        user.Keys("Tab space");  // "Advanced ..."
        const std::string k = user.Window("Keyboard Settings");
        if (k.empty())
            return;
        // The action list has the focus: Down takes the first, End the last, Up "Fire".
        user.Keys("Down End Up Tab x");  // Tab to the capture field, which takes "x"
        // The capture takes every key (Tab, Esc, Alt too): "Assign" is clicked.
        user.Click(k, 116, 71, 92, 14);
        RealUser::Until(
            [&] {
                fire = ZnInifile(ini.string().c_str()).GetValue("Keys", "Fire").c_str();
                return fire == "120";
            },
            std::chrono::seconds(10));
        user.Keys("Return");  // "Done"
        user.Gone(k);
        user.Keys("Tab Tab Return");  // from "Advanced ..." past "Cancel" to "Ok"
    });
    game.DisplayOptionsDialog();
    player.join();

    ZnString current;
    ASSERT_TRUE(game.Get("CurrentPlayerFile", current));
    EXPECT_STREQ(current, "PLAYER0.PLR");
    EXPECT_EQ(Read(data / "PLAYER0.PLR"), "[Params]\nName=" + name + "\n");
    EXPECT_EQ(Read(data / "Default Player.plr"), "[Params]\nName=Dee\n");
    EXPECT_STREQ(game.PlayerName(), name.c_str());
    EXPECT_EQ(game.Value("FXVolume"), 79);
    EXPECT_EQ(game.Value("MusicVolume"), 81);
    EXPECT_EQ(game.Value("EnableSounds"), 1);
    EXPECT_EQ(game.Value("EnableMusic"), 1);
    EXPECT_EQ(game.Value("ScreenMode", "Zadido"), 0);  // in a window
    EXPECT_EQ(game.Value("AutoEnable3D"), 1);
    EXPECT_EQ(fire, "120");
    EXPECT_EQ(records[2].key, 'x');
    fs::remove_all(top);
}

}  // namespace
