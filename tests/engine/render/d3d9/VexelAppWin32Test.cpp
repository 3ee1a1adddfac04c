// The application base on the Win32 window with Direct3D 9 (under Wine): the
// frame rate, sprites drawn in Z order and read back, the system's input
// through the hooks, Esc and the close box, full screen from the settings.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Vexel.h"
#include "engine/render/ZnRenderTarget.h"
#include "engine/render/ZnSprite.h"
#include "engine/render/ZnVexelApp.h"
#include "tests/engine/render/TestImages.h"
#include "tests/engine/render/d3d9/ModalBox.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs a ZnVexelApp in a Win32 window and judges it by what its loop hands over. TestGame
// overrides the hooks so that update times, frame pixels, keys, characters and message numbers
// pile up in public members, and the tests read these once Execute has returned. The order is
// fixed: choose windowed or full screen through ZN_WINDOWED, pass the game to Open, set a frame
// limit or an onUpdate callback, then call Execute. The callback runs inside the loop, so it is
// the place to post input that must arrive while the loop turns.
class TestGame : public ZnVexelApp {
public:
    explicit TestGame(const char* name) : ZnVexelApp(name)
    {
        // Pixel's row length of 320 and the pixel count in the full screen test both depend on
        // this size.
        SetScreenSize(320, 240);
        SetFrameRate(0);
    }
    // Uninit has to run here, while the vectors and onUpdate that the hooks use still exist; by
    // the time the base destructor runs they are gone.
    ~TestGame() override { Uninit(); }

    void OnUpdate() override
    {
        // Counted before the callback, so onUpdate sees 1 in the first pass.
        ++updates;
        starts.push_back(Clock::now());
        if (onUpdate)
            onUpdate();
    }
    void OnRender(void* target) override
    {
        std::vector<std::uint32_t> pixels;
        // A failed read leaves the hook before the push, so the tests' checks on frames.size()
        // notice it too.
        ASSERT_TRUE(static_cast<ZnRenderTarget*>(target)->ReadPixels(pixels));
        frames.push_back(pixels);
    }
    void OnKeyDown(unsigned vk) override { downs.push_back(vk); }
    void OnChar(unsigned ch) override { chars.push_back(ch); }
    void OnWMApp(unsigned message, long param) override { messages.push_back(message); }
    bool EscapeQuits() override { return escapeQuits; }

    // Rows lie one after another: Pixel(1, 14, 14) reads index 14 * 320 + 14 = 4494 of the second
    // frame. A frame or index out of range throws.
    std::uint32_t Pixel(size_t frame, int x, int y) const { return frames.at(frame).at(static_cast<size_t>(y * 320 + x)); }

    int updates = 0;
    std::function<void()> onUpdate;
    std::vector<Clock::time_point> starts;
    std::vector<std::vector<std::uint32_t>> frames;
    std::vector<unsigned> downs, chars, messages;
    bool escapeQuits = true;
};

HWND GameWindow()
{
    // With no title given, any window of this class matches, so only one game window may be open
    // at a time.
    return FindWindowW(L"ZnVexelWindow", nullptr);
}

class VexelAppWin32 : public ::testing::Test {
protected:
    void SetUp() override { _putenv_s("ZN_WINDOWED", "1"); }
    // An empty value removes the variable on Windows.
    void TearDown() override { _putenv_s("ZN_WINDOWED", ""); }

    static void Open(TestGame& game)
    {
        ASSERT_TRUE(game.InitInstance());
        ASSERT_NE(game.RenderTarget(), nullptr);
        ASSERT_NE(GameWindow(), nullptr);
    }
};

TEST_F(VexelAppWin32, KeepsTheFrameRate)
{
    TestGame game("FrameRate");
    Open(game);
    game.SetFrameRate(50);  // 20 ms a frame
    game.SetMaxFrames(16);
    const auto start = Clock::now();
    game.Execute();
    // Sixteen updates have fifteen gaps, 300 ms in all; 20 ms of that is the slack.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(280));  // fifteen waits of 20 ms, with slack
    std::vector<double> periods;
    for (size_t i = 1; i < game.starts.size(); ++i)
        periods.push_back(std::chrono::duration<double, std::milli>(game.starts[i] - game.starts[i - 1]).count());
    // Once sorted, periods[7] is the median of fifteen, so a few slow or hurried frames cannot
    // decide the result.
    std::sort(periods.begin(), periods.end());
    ASSERT_EQ(periods.size(), 15u);
    EXPECT_GT(periods[7], 15.0);  // the typical frame takes the period
    EXPECT_LT(periods[7], 30.0);
}

TEST_F(VexelAppWin32, DrawsRegisteredSpritesInZOrderAndSavesTheFrame)
{
    TestGame game("ZOrder");
    Open(game);
    EXPECT_TRUE(VEXEL::IsWindowed());
    EXPECT_STREQ(VEXEL::EngineVersionString(), "Vexel 1.0 (direct3d)");
    const std::string red = testimages::Solid("red12.png", 12, 12, 0xFFFF0000);
    const std::string blue = testimages::Solid("blue12.png", 12, 12, 0xFF0000FF);
    // The upper sprite is made first, so drawing in order of creation would put blue on top and
    // fail.
    ZnSprite top(5, true), below(1, true);
    ASSERT_TRUE(top.Init(red.c_str(), nullptr, 1, 1, 1));
    ASSERT_TRUE(below.Init(blue.c_str(), nullptr, 1, 1, 1));
    // Red covers 12 to 23 on both axes and blue 6 to 17. Hence (14, 14) lies in both, (8, 8) in
    // blue alone and (100, 100) in neither.
    top.SetScreenPos(12, 12);
    below.SetScreenPos(6, 6);
    const std::string saved = (testimages::Folder() / "frame2.png").string();
    // A picture left by an earlier run would otherwise satisfy the size check below.
    std::filesystem::remove(saved);
    game.SaveFrameAsPng(saved.c_str(), 2);
    game.SetMaxFrames(2);
    game.Execute();
    ASSERT_EQ(game.frames.size(), 2u);
    EXPECT_EQ(game.Pixel(1, 14, 14), 0xFFFF0000u);  // red over blue
    EXPECT_EQ(game.Pixel(1, 8, 8), 0xFF0000FFu);
    EXPECT_EQ(game.Pixel(1, 100, 100), 0xFF000000u);
    EXPECT_GT(std::filesystem::file_size(saved), 0u);
}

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
    EXPECT_EQ(game.messages, (std::vector<unsigned>{0x8001}));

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

// Keys and clicks queued for the game's window while a modal dialog ran (an
// Esc meant for the dialog) are dropped when it ends; Esc does not end the game.
TEST_F(VexelAppWin32, InputQueuedWhileADialogRanIsDropped)
{
    _putenv_s("ZN_DIALOG_BACKEND", "headless");  // the box answers itself
    TestGame game("Dialog");
    Open(game);
    HWND window = GameWindow();
    int boxes = 0;
    game.SetMaxFrames(3);
    game.onUpdate = [&] {
        if (game.updates != 1)
            return;
        PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
        PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        boxes += ShowModalBox("a dialog over the game");
    };
    EXPECT_EQ(game.Execute(), 0);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(game.FrameCount(), 3);
    EXPECT_TRUE(game.downs.empty());
    EXPECT_TRUE(game.chars.empty());
    _putenv_s("ZN_DIALOG_BACKEND", "");
}

TEST_F(VexelAppWin32, FullScreenUnlessTheSettingsAskForAWindow)
{
    // Undoes SetUp's choice, and must come before Open creates the window.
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
