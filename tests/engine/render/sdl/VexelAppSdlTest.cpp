// The application base on SDL, beside what every back end shares
// (VexelAppSuite.cpp): SDL's input as virtual-key codes, characters, buttons
// and the wheel, saved frames read back, the 3D switch, the stored display
// settings, pages, the cursor and abort reports. Runs on SDL's offscreen
// driver with the software renderer.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/ZnMouse.h"
#include "engine/core/ZnShell.h"
#include "platform/system/Registry.h"
#include "engine/render/Vexel.h"
#include "engine/render/ZnRenderTarget.h"
#include "engine/render/ZnSprite.h"
#include "engine/render/ZnVexelApp.h"
#include "tests/engine/render/GameWindowDriver.h"
#include "tests/engine/render/TestGame.h"
#include "tests/engine/render/TestImages.h"

namespace {

// Each test builds its own TestGame, opens it, usually queues SDL events or sets hooks, then runs
// Execute with a frame limit and compares what the game recorded. Events are pushed before
// Execute, so the loop finds them waiting in its first frame.
class VexelAppSdl : public ::testing::Test {
protected:
    void SetUp() override { gamewindow::PrepareEnvironment(); }

    // Opens the game's window; a fresh registry key per test.
    void Open(TestGame& game)
    {
        // InitInstance has to come first, since the render target is asked for only once the
        // window exists.
        ASSERT_TRUE(game.InitInstance());
        ASSERT_NE(game.RenderTarget(), nullptr);
    }

    static void PushKey(SDL_Keycode key, bool down = true, bool repeat = false)
    {
        // Zeroed, so fields a test does not set, such as the modifiers, hold no stray values.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = key;
        // SDL returns 1 for a queued event, 0 for a filtered one and a negative number on error,
        // so only 1 will do.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
};

TEST_F(VexelAppSdl, KeysArriveAsVirtualKeyCodes)
{
    struct Key {
        SDL_Keycode sdl;
        unsigned vk;
    };
    // Left and right Shift, Ctrl and Alt each share one code, and so do the two Enter keys.
    // Letters arrive as capitals: SDLK_a is 97 but is reported as 'A', 65.
    const Key keys[] = {
        {SDLK_LEFT, 0x25},     {SDLK_UP, 0x26},      {SDLK_RIGHT, 0x27},    {SDLK_DOWN, 0x28},
        {SDLK_a, 'A'},         {SDLK_z, 'Z'},        {SDLK_0, '0'},         {SDLK_9, '9'},
        {SDLK_F1, 0x70},       {SDLK_F12, 0x7B},     {SDLK_LSHIFT, 0x10},   {SDLK_RSHIFT, 0x10},
        {SDLK_LCTRL, 0x11},    {SDLK_RCTRL, 0x11},   {SDLK_LALT, 0x12},     {SDLK_RALT, 0x12},
        {SDLK_TAB, 0x09},      {SDLK_RETURN, 0x0D},  {SDLK_KP_ENTER, 0x0D}, {SDLK_BACKSPACE, 0x08},
        {SDLK_HOME, 0x24},     {SDLK_END, 0x23},     {SDLK_INSERT, 0x2D},   {SDLK_DELETE, 0x2E},
        {SDLK_PAGEUP, 0x21},   {SDLK_PAGEDOWN, 0x22}, {SDLK_SPACE, 0x20},   {SDLK_KP_5, 0x65},
        {SDLK_MINUS, 0xBD},    {SDLK_PAUSE, 0x13},
    };
    TestGame game("Keys");
    Open(game);
    // Otherwise Esc would end the loop instead of just being recorded.
    game.escapeQuits = false;
    std::vector<unsigned> expected;
    for (const Key& k : keys) {
        PushKey(k.sdl);
        PushKey(k.sdl, false);
        expected.push_back(k.vk);
    }
    // Pressed but never released, and added to the list last, so that dropping the last entry
    // below gives the list of releases.
    PushKey(SDLK_ESCAPE);
    expected.push_back(0x1B);
    // A repeat is recorded in repeats and not in downs, so the expected list gets no second 0x25.
    PushKey(SDLK_LEFT, true, true);  // held down
    PushKey(SDLK_UNKNOWN);           // no code: not reported
    // One frame has to deliver the whole queue: 60 events from the 30 table rows and the three
    // after them.
    game.SetMaxFrames(1);
    game.Execute();
    EXPECT_EQ(game.downs, expected);
    // Takes off Esc: 31 presses are expected, but 30 releases.
    expected.pop_back();
    EXPECT_EQ(game.ups, expected);
    EXPECT_EQ(game.repeats, std::vector<unsigned>{0x25});
}

TEST_F(VexelAppSdl, TypedCharactersArriveWithEnterBackspaceTabAndEsc)
{
    TestGame game("Chars");
    Open(game);
    game.escapeQuits = false;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // One event carries six bytes of UTF-8 that must come out as three characters: 61 is 'a', C3
    // 84 is U+00C4 and E2 82 AC is U+20AC.
    std::snprintf(text.text.text, sizeof text.text.text, "a\xC3\x84\xE2\x82\xAC");  // a, Ä, €
    SDL_PushEvent(&text);
    PushKey(SDLK_RETURN);
    PushKey(SDLK_BACKSPACE);
    PushKey(SDLK_TAB);
    PushKey(SDLK_ESCAPE);
    game.SetMaxFrames(1);
    game.Execute();
    // The last four codes come from key events, as SDL sends no text event for these keys. They
    // must follow the typed text in the order of the queue.
    EXPECT_EQ(game.chars, (std::vector<unsigned>{'a', 0xC4, 0x20AC, 13, 8, 9, 27}));
}

TEST_F(VexelAppSdl, MouseButtonsAndWheel)
{
    TestGame game("Mouse");
    Open(game);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 10;
    e.button.y = 20;
    SDL_PushEvent(&e);
    // The same event is used again, so the release keeps the position 10, 20 of the press.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = -2;
    SDL_PushEvent(&w);
    game.SetMaxFrames(1);
    game.Execute();
    // Each entry is button, down, x, y. SDL's right button becomes 1 and its left button 0.
    EXPECT_EQ(game.buttons, (std::vector<std::vector<int>>{{1, 1, 10, 20}, {0, 0, 10, 20}}));
    // A notch counts 120 as on Windows, and the sign is kept: -2 * 120 = -240.
    EXPECT_EQ(game.wheel, std::vector<int>{-240});
}

TEST_F(VexelAppSdl, SavesAFrameAsPng)
{
    const std::filesystem::path last = testimages::Folder() / "last-frame.png";
    const std::filesystem::path second = testimages::Folder() / "second-frame.png";
    // A picture left by an earlier run must not pass for a new one.
    std::filesystem::remove(last);
    std::filesystem::remove(second);
    TestGame game("SaveFrame", 64, 48);
    Open(game);
    ZnSprite s(0, true);
    ASSERT_TRUE(s.Init(testimages::Solid("white8.png", 8, 8, 0xFFFFFFFF).c_str(), nullptr, 1, 1, 1));
    // The position tells the frames apart: x is 10, 20 and 30 in frames 1, 2 and 3.
    game.onUpdate = [&] { s.SetScreenPos(game.updates * 10, 0); };
    game.SaveFrameAsPng(second.c_str(), 2);
    game.SetMaxFrames(3);
    game.Execute();
    game.SaveFrameAsPng(last.c_str());
    // Counting from 0 again makes the second run end at x = 30 too; without this it would go on
    // from 40.
    game.updates = 0;
    game.Execute();
    for (const auto& [path, x] : {std::pair{second, 20}, std::pair{last, 30}}) {
        SDL_Surface* png = IMG_Load(path.c_str());
        ASSERT_TRUE(png) << path;
        // Whatever format the PNG loads in, each pixel can then be read as one 0xAARRGGBB number.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
        EXPECT_EQ(argb->w, 64);
        EXPECT_EQ(argb->h, 48);
        // Looks in the top row on both sides of the sprite's left edge. For x = 20, pixel 21 is
        // white and pixel 19 is the opaque black background.
        EXPECT_EQ(static_cast<std::uint32_t*>(argb->pixels)[x + 1], 0xFFFFFFFFu) << path;
        EXPECT_EQ(static_cast<std::uint32_t*>(argb->pixels)[x - 1], 0xFF000000u) << path;
        // The conversion made a second surface, so both need freeing.
        SDL_FreeSurface(argb);
        SDL_FreeSurface(png);
    }
}

TEST_F(VexelAppSdl, SwitchingThe3DSettingRemakesTheRendererBetweenFrames)
{
    TestGame game("Switch3D");
    Open(game);
    ZnSprite s(0, true);
    ASSERT_TRUE(s.Init(testimages::Solid("white8.png", 8, 8, 0xFFFFFFFF).c_str(), nullptr, 1, 1, 1));
    // The setting does not belong to one game, so it is put back below for the tests that follow.
    const bool before = VEXEL::AutoEnable3DEnabled();
    std::vector<std::uint64_t> drawsSoFar;  // by the target of each frame
    game.onUpdate = [&] {
        // Read before the frame's own sprite is drawn, so frame 3 sees the one draw of frame 2.
        // Had the target been kept, the counts would be 0, 1, 2.
        drawsSoFar.push_back(game.RenderTarget()->DrawCount());
        if (game.updates == 1)
            VEXEL::AutoEnable3D(!before);
    };
    game.SetMaxFrames(3);
    game.Execute();
    VEXEL::AutoEnable3D(before);
    // A new target before the second frame: its count starts again.
    EXPECT_EQ(drawsSoFar, (std::vector<std::uint64_t>{0, 0, 1}));
    EXPECT_EQ(game.Pixel(2, 1, 1), 0xFFFFFFFFu);  // the new renderer draws the sprite's image
}

TEST_F(VexelAppSdl, GraphicsFilenameResolvesRelativeNamesBelowRootDir)
{
    TestGame game("Graphics");
    // The window is not needed for this, so the game is never opened. Backslashes stay as they
    // are.
    EXPECT_EQ(std::string(game.GraphicsFilename("particles\\basic\\dot.png").c_str()),
              std::string(game.RootDir().c_str()) + "particles\\basic\\dot.png");
    EXPECT_STREQ(game.GraphicsFilename("/abs/dot.png").c_str(), "/abs/dot.png");
}

TEST_F(VexelAppSdl, TheStoredDisplaySettingsChooseWindowAndRenderer)
{
    // SetUp has set this to ask for a window; it must be gone for the stored ScreenMode to decide.
    unsetenv("ZN_WINDOWED");
    struct Case {
        const char* game;
        int screenMode;   // -1: not stored
        int autoEnable3D;  // -1: not stored
        bool windowed;
        bool auto3D;
    };
    // With nothing stored the game runs full screen with 3D on. Each case has its own game name,
    // so no stored value reaches the next one.
    const Case cases[] = {
        {"Display-none", -1, -1, false, true},
        {"Display-window", 0, 0, true, false},
        {"Display-full", 1, 1, false, true},
    };
    for (const Case& c : cases) {
        // The case before may have turned it off.
        VEXEL::AutoEnable3D(true);
        TestGame game(c.game);
        {
            // The values must be stored before Open, which acts on them. ScreenMode lies in the
            // subkey, AutoEnable3D in the game's own key.
            ZnReg key(HKEY_CURRENT_USER, game.RegistryPath().c_str());
            ZnReg zadido(key, "Zadido");
            if (c.screenMode >= 0)
                zadido.Put("ScreenMode", static_cast<DWORD>(c.screenMode));
            if (c.autoEnable3D >= 0)
                key.Put("AutoEnable3D", static_cast<DWORD>(c.autoEnable3D));
        }
        Open(game);
        EXPECT_EQ(VEXEL::IsWindowed(), c.windowed) << c.game;
        EXPECT_EQ(VEXEL::AutoEnable3DEnabled(), c.auto3D) << c.game;
        DWORD v = 0;
        // Get succeeds only where the test stored a value, so a default in use is not written
        // back.
        EXPECT_EQ(game.Get("AutoEnable3D", v), c.autoEnable3D >= 0) << "the kernel stores nothing";
        game.SetMaxFrames(1);
        game.Execute();
        EXPECT_EQ(game.frames.size(), 1u);  // full screen draws too
        game.Uninit();
        // With the game closed the answer is false, even after the windowed case.
        EXPECT_FALSE(VEXEL::IsWindowed());
    }
    VEXEL::AutoEnable3D(true);
    setenv("ZN_WINDOWED", "1", 1);
}

TEST_F(VexelAppSdl, GotoURLHandsAddressesAndDocumentsToTheDesktop)
{
    const char* recorder = std::getenv("ZN_OPEN_RECORDER");
    ASSERT_TRUE(recorder) << "runs with the page recorder";
    // Calls recorded by an earlier run would spoil the count below.
    std::filesystem::remove(recorder);
    TestGame game("GotoURL");
    Open(game);
    game.GotoURL("https://example.com/scores?x=1&y=2", false, false);
    game.GotoURL("", false, false);  // nothing to open
    game.GotoURL(game.RootDir() + "Docs\\Instructions.html", true, false);
    const auto calls = ReadRecordedCalls(recorder);
    // Three requests give two calls, as the empty address starts nothing.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].at(0), "open");
    // The address arrives as one argument, with its ? and & unchanged.
    EXPECT_EQ(calls[0].at(1), "https://example.com/scores?x=1&y=2");
    EXPECT_EQ(calls[1].at(1), std::string(game.RootDir().c_str()) + "Docs\\Instructions.html");
}

TEST_F(VexelAppSdl, TheCursorFollowsShowMouse)
{
    TestGame game("Cursor");
    Open(game);
    // SDL_QUERY reads the state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    ShowMouse(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    ShowMouse(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(VexelAppSdl, AbortReportGoesToStandardErrorWithoutADisplay)
{
    struct Aborting : TestGame {
        using TestGame::TestGame;
        // Gives the test a way to call OnAbort directly, without a real abort.
        void Report(ZnString text) { OnAbort(text); }
    } game("Abort");
    Open(game);
    // Starts after Open, so that output from starting up cannot upset the exact comparison.
    testing::internal::CaptureStderr();
    game.Report("Out of gems\nGame Version: 1.0\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Out of gems\nGame Version: 1.0\n");
}

}  // namespace
