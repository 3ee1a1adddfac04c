// The application base on every window back end: the game loop and its frame
// rate, Quit, sprites drawn in Z order and read back, saved frames, the input
// flush and input dropped after a dialog, Esc and the close box, app
// messages. The back end's own input and display behaviour is tested beside
// it (sdl/VexelAppSdlTest.cpp, win32/VexelAppWin32Test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Vexel.h"
#include "engine/render/ZnRenderTarget.h"
#include "engine/render/ZnSprite.h"
#include "engine/render/ZnVexelApp.h"
#include "tests/engine/render/GameWindowDriver.h"
#include "tests/engine/render/TestGame.h"
#include "tests/engine/render/TestImages.h"

namespace {

constexpr unsigned kEsc = 0x1B;

class VexelApp : public ::testing::Test {
protected:
    void SetUp() override { gamewindow::PrepareEnvironment(); }

    // Opens the game's window; a fresh registry key per test.
    static void Open(TestGame& game)
    {
        ASSERT_TRUE(game.InitInstance());
        ASSERT_NE(game.RenderTarget(), nullptr);
    }
};

TEST_F(VexelApp, RunsTheGivenNumberOfFramesCallingOnUpdateEachTime)
{
    TestGame game("RunsFrames");
    Open(game);
    EXPECT_TRUE(VEXEL::IsWindowed());
    EXPECT_EQ(VEXEL::ScreenWidth(), 320);
    game.SetMaxFrames(5);
    EXPECT_EQ(game.Execute(), 0);
    EXPECT_EQ(game.updates, 5);
    EXPECT_EQ(game.FrameCount(), 5);
    EXPECT_EQ(game.frames.size(), 5u);
    EXPECT_EQ(game.quitCode, 0);

    // Quit from the game ends the loop after that frame, with its code.
    game.updates = 0;
    game.SetMaxFrames(-1);
    game.onUpdate = [&] {
        if (game.updates == 3)
            game.Quit(7);
    };
    EXPECT_EQ(game.Execute(), 7);
    EXPECT_EQ(game.updates, 3);
}

TEST_F(VexelApp, MaxFramesComesFromTheEnvironment)
{
    gamewindow::SetEnv("ZN_MAX_FRAMES", "3");
    TestGame game("EnvFrames");
    Open(game);
    gamewindow::SetEnv("ZN_MAX_FRAMES", nullptr);
    game.Execute();
    EXPECT_EQ(game.updates, 3);
}

TEST_F(VexelApp, KeepsTheFrameRate)
{
    using Clock = std::chrono::steady_clock;
    TestGame game("FrameRate");
    Open(game);
    game.SetFrameRate(50);  // 20 ms a frame
    game.SetMaxFrames(16);
    std::vector<Clock::time_point> starts;
    game.onUpdate = [&] { starts.push_back(Clock::now()); };
    const auto start = Clock::now();
    game.Execute();
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(280));  // fifteen waits of 20 ms, with slack
    // A frame now and then may come late on a busy machine (the next one is
    // then early); the typical frame takes the period.
    std::vector<double> periods;
    for (size_t i = 1; i < starts.size(); ++i)
        periods.push_back(std::chrono::duration<double, std::milli>(starts[i] - starts[i - 1]).count());
    std::sort(periods.begin(), periods.end());
    ASSERT_EQ(periods.size(), 15u);
    EXPECT_GT(periods[7], 15.0);
    EXPECT_LT(periods[7], 30.0);
}

TEST_F(VexelApp, QuitBeforeTheLoopEndsItBeforeTheFirstFrame)
{
    TestGame game("QuitEarly");
    Open(game);
    game.SetMaxFrames(5);
    game.Quit(4);
    EXPECT_EQ(game.Execute(), 4);
    EXPECT_EQ(game.updates, 0);
    EXPECT_EQ(game.quitCode, 4);
    // Only that loop: the next one runs its frames.
    EXPECT_EQ(game.Execute(), 4);
    EXPECT_EQ(game.updates, 5);
}

TEST_F(VexelApp, DrawsRegisteredSpritesInZOrderAndSavesTheFrame)
{
    TestGame game("ZOrder");
    Open(game);
    const std::string red = testimages::Solid("red12.png", 12, 12, 0xFFFF0000);
    const std::string green = testimages::Solid("green12.png", 12, 12, 0xFF00FF00);
    const std::string blue = testimages::Solid("blue12.png", 12, 12, 0xFF0000FF);
    ZnSprite top(5, true), bottom(1, true), middle(3, true), hidden(9, false);
    ASSERT_TRUE(top.Init(red.c_str(), nullptr, 1, 1, 1));
    ASSERT_TRUE(bottom.Init(green.c_str(), nullptr, 1, 1, 1));
    ASSERT_TRUE(middle.Init(blue.c_str(), nullptr, 1, 1, 1));
    ASSERT_TRUE(hidden.Init(green.c_str(), nullptr, 1, 1, 1));
    // All three cover (12..15, 12..15); each also shows a corner of its own.
    top.SetScreenPos(12, 12);
    middle.SetScreenPos(8, 8);
    bottom.SetScreenPos(4, 4);
    hidden.SetScreenPos(12, 12);
    EXPECT_TRUE(top.IsRegistered());
    EXPECT_FALSE(hidden.IsRegistered());
    game.onUpdate = [&] {
        if (game.updates == 2)
            bottom.SetZPos(10);  // now above the others
        if (game.updates == 3)
            bottom.UnregisterThis();
    };
    const std::string saved = (testimages::Folder() / "frame1.png").string();
    std::filesystem::remove(saved);
    game.SaveFrameAsPng(saved.c_str(), 1);
    game.SetMaxFrames(3);
    game.Execute();
    ASSERT_EQ(game.frames.size(), 3u);
    EXPECT_EQ(game.Pixel(0, 13, 13), 0xFFFF0000u);  // red over blue over green
    EXPECT_EQ(game.Pixel(0, 9, 9), 0xFF0000FFu);
    EXPECT_EQ(game.Pixel(0, 5, 5), 0xFF00FF00u);
    EXPECT_EQ(game.Pixel(0, 100, 100), 0xFF000000u);
    EXPECT_EQ(game.Pixel(1, 13, 13), 0xFF00FF00u);  // green moved to Z 10
    EXPECT_EQ(game.Pixel(2, 13, 13), 0xFFFF0000u);  // green unregistered
    EXPECT_EQ(game.Pixel(2, 5, 5), 0xFF000000u);
    EXPECT_GT(std::filesystem::file_size(saved), 0u);
}

TEST_F(VexelApp, RegisteredSpritesMoveByTheirVelocity)
{
    TestGame game("Velocity");
    Open(game);
    ZnSprite s(0, true);
    s.SetScreenPos(10, 20);
    s.SetVelocity(2.0f, -1.0f);
    s.SetAngularVelocity(10.0f);
    game.SetMaxFrames(3);
    game.Execute();
    EXPECT_FLOAT_EQ(s.GetX(), 16.0f);
    EXPECT_FLOAT_EQ(s.GetY(), 17.0f);
    EXPECT_FLOAT_EQ(s.GetAngle(), 30.0f);
    EXPECT_FLOAT_EQ(s.GetXVelocity(), 2.0f);
}

TEST_F(VexelApp, FlushInputQueueDropsQueuedInput)
{
    TestGame game("Flush");
    Open(game);
    game.SetMaxFrames(1);
    gamewindow::PressKey('A');
    gamewindow::TypeText("a");
    gamewindow::Click(5, 5);
    VEXEL::FlushInputQueue();
    game.Execute();
    EXPECT_TRUE(game.downs.empty());
    EXPECT_TRUE(game.chars.empty());
    EXPECT_TRUE(game.buttons.empty());

    gamewindow::PressKey('A');  // without the flush it arrives
    game.Execute();
    EXPECT_EQ(game.downs, std::vector<unsigned>{'A'});
}

// Keys and clicks queued for the game's window while a modal dialog ran (an
// Esc meant for the dialog) are dropped when it ends: the game never sees
// them, and Esc does not end it.
TEST_F(VexelApp, InputQueuedWhileADialogRanIsDropped)
{
    TestGame game("Dialog");
    Open(game);
    game.SetMaxFrames(3);
    int boxes = 0;
    game.onUpdate = [&] {
        if (game.updates != 1)
            return;
        gamewindow::PressKey(kEsc);  // arrives while the box is up
        gamewindow::Click(5, 5);
        boxes += gamewindow::ShowAnsweredBox("a dialog over the game");
    };
    EXPECT_EQ(game.Execute(), 0);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(game.FrameCount(), 3);
    EXPECT_TRUE(game.downs.empty());
    EXPECT_TRUE(game.chars.empty());
    EXPECT_TRUE(game.buttons.empty());

    gamewindow::PressKey('A');  // input after the dialog still arrives
    game.SetMaxFrames(1);
    game.Execute();
    EXPECT_EQ(game.downs, std::vector<unsigned>{'A'});
}

TEST_F(VexelApp, ClosingTheWindowEndsTheLoopAndEscDoesWhenEscapeQuits)
{
    struct Case {
        bool escapeQuits;
        bool closeWindow;
        long frames;
    };
    for (const Case& c : {Case{true, false, 0}, Case{true, true, 0}, Case{false, false, 4}, Case{false, true, 0}}) {
        TestGame game("Escape");
        Open(game);
        game.escapeQuits = c.escapeQuits;
        game.SetMaxFrames(4);
        if (c.closeWindow)
            gamewindow::CloseWindow();
        else
            gamewindow::PressKey(kEsc);
        EXPECT_EQ(game.Execute(), 0);
        EXPECT_EQ(game.FrameCount(), c.frames) << "EscapeQuits " << c.escapeQuits << " close " << c.closeWindow;
        game.Uninit();
    }
}

TEST_F(VexelApp, AppMessagesReachOnWMApp)
{
    TestGame game("Messages");
    Open(game);
    EXPECT_TRUE(ZnVexelApp::PostWMApp(7, 42));
    EXPECT_TRUE(ZnVexelApp::PostWMApp(8, -1));
    game.SetMaxFrames(1);
    game.Execute();
    EXPECT_EQ(game.messages, (std::vector<std::vector<long>>{{7, 42}, {8, -1}}));
}

TEST_F(VexelApp, EngineVersionNamesTheRenderer)
{
    TestGame game("Version");
    Open(game);
    const std::string version = VEXEL::EngineVersionString();
    EXPECT_EQ(version, std::string("Vexel 1.0 (") + gamewindow::RendererName() + ")");
}

TEST_F(VexelApp, ExecuteWithoutAWindowReturnsAtOnce)
{
    TestGame game("NoWindow");
    EXPECT_EQ(game.Execute(), 0);
    EXPECT_EQ(game.updates, 0);
}

}  // namespace
