// The application base on the Win32 window with Direct3D 9 (under Wine),
// beside what every back end shares (../VexelAppSuite.cpp): the system's
// input through the hooks, Esc and the close box, full screen from the
// settings.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/render/Vexel.h"
#include "engine/render/ZnVexelApp.h"
#include "tests/engine/render/GameWindowDriver.h"
#include "tests/engine/render/TestGame.h"

namespace {

HWND GameWindow()
{
    return FindWindowW(L"ZnVexelWindow", nullptr);
}

class VexelAppWin32 : public ::testing::Test {
protected:
    void SetUp() override { gamewindow::PrepareEnvironment(); }
    void TearDown() override { _putenv_s("ZN_WINDOWED", ""); }

    static void Open(TestGame& game)
    {
        ASSERT_TRUE(game.InitInstance());
        ASSERT_NE(game.RenderTarget(), nullptr);
        ASSERT_NE(GameWindow(), nullptr);
    }
};

TEST_F(VexelAppWin32, InputReachesTheHooksAndEscOrTheCloseBoxEndsTheLoop)
{
    TestGame game("Input");
    Open(game);
    HWND window = GameWindow();
    game.escapeQuits = false;
    game.onUpdate = [&] {
        if (game.updates == 1) {
            PostMessageW(window, WM_KEYDOWN, 'A', 1);  // the system adds the 'a' it types
            PostMessageW(window, WM_CHAR, 0xE9, 1);    // a character typed without a key of its own
            PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);  // not a quit key here
            std::thread([] { ZnVexelApp::PostWMApp(0x8001, 5); }).join();
        }
        if (game.updates == 2000)  // the close box never came: end anyway
            game.Quit(9);
        if (game.messages.size() == 1 && game.updates > 3)
            PostMessageW(window, WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(game.Execute(), 0);
    EXPECT_EQ(game.downs, (std::vector<unsigned>{'A', VK_ESCAPE}));
    std::sort(game.chars.begin(), game.chars.end());  // the system queues the typed characters itself
    EXPECT_EQ(game.chars, (std::vector<unsigned>{27, 'a', 0xE9}));
    EXPECT_EQ(game.messages, (std::vector<std::vector<long>>{{0x8001, 5}}));

    game.escapeQuits = true;
    game.updates = 0;
    game.onUpdate = [&] {
        if (game.updates == 1)
            PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
        if (game.updates == 2000)
            game.Quit(9);
    };
    EXPECT_EQ(game.Execute(), 0);
    EXPECT_LT(game.updates, 2000);
}

TEST_F(VexelAppWin32, FullScreenUnlessTheSettingsAskForAWindow)
{
    _putenv_s("ZN_WINDOWED", "");
    TestGame game("FullScreen");
    Open(game);
    EXPECT_FALSE(VEXEL::IsWindowed());
    RECT r{};
    GetWindowRect(GameWindow(), &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYSCREEN));
    game.SetMaxFrames(1);
    game.Execute();
    ASSERT_EQ(game.frames.size(), 1u);  // the game's own size, read back
    EXPECT_EQ(game.frames[0].size(), 320u * 240u);
}

}  // namespace
