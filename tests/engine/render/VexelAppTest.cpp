// The application base: game loop, sprites in Z order, input as virtual-key
// codes and characters, the input flush, app messages and saved frames. Runs
// on SDL's offscreen driver with the software renderer.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ZnMouse.h"
#include "engine/core/ZnShell.h"
#include "platform/dialogs/CWnd.h"
#include "platform/system/Registry.h"
#include "engine/render/Vexel.h"
#include "engine/render/ZnRenderTarget.h"
#include "engine/render/ZnSprite.h"
#include "engine/render/ZnVexelApp.h"
#include "tests/engine/render/TestImages.h"

namespace {

// Records what each hook receives, so a test can compare whole sequences once Execute returns.
// Nothing here clears the records between two Execute calls on one game; a test that counts again
// resets the counter itself.
class TestGame : public ZnVexelApp {
public:
    explicit TestGame(const char* name) : ZnVexelApp(name)
    {
        SetScreenSize(64, 48);
        SetFrameRate(0);
    }
    // Uninit runs here, while the members and overrides of TestGame still exist; in the base
    // destructor a virtual call would no longer reach them. Tests that call Uninit themselves
    // reach it a second time here.
    ~TestGame() override { Uninit(); }

    void OnUpdate() override
    {
        // Counted before the callback, so onUpdate sees 1 during the first frame.
        ++updates;
        if (onUpdate)
            onUpdate();
    }
    void OnRender(void* target) override
    {
        std::vector<std::uint32_t> pixels;
        // A failed ASSERT returns only from this hook: the frame is then missing from frames and
        // the loop goes on.
        ASSERT_TRUE(static_cast<ZnRenderTarget*>(target)->ReadPixels(pixels));
        frames.push_back(pixels);
    }
    void OnKeyDown(unsigned vk) override { downs.push_back(vk); }
    void OnKeyUp(unsigned vk) override { ups.push_back(vk); }
    void OnKeyRepeat(unsigned vk) override { repeats.push_back(vk); }
    void OnChar(unsigned ch) override { chars.push_back(ch); }
    void OnMouseButton(int button, bool down, int x, int y) override
    {
        // One row per event, as {button, down, x, y}: a right press at (10, 20) is stored as {1,
        // 1, 10, 20}.
        buttons.push_back({button, down ? 1 : 0, x, y});
    }
    void OnMouseWheel(int delta) override { wheel.push_back(delta); }
    void OnWMApp(unsigned message, long param) override { messages.push_back({static_cast<long>(message), param}); }
    void OnQuit(int exitCode) override { quitCode = exitCode; }
    bool EscapeQuits() override { return escapeQuits; }

    // Frames count from 0 and pixels lie row by row, 64 to a row: (13, 13) is index 13 * 64 + 13 =
    // 845. An index past the end throws, but an x of 64 or more reads from a later row.
    std::uint32_t Pixel(size_t frame, int x, int y) const { return frames.at(frame).at(static_cast<size_t>(y * 64 + x)); }

    int updates = 0;
    std::function<void()> onUpdate;
    std::vector<std::vector<std::uint32_t>> frames;
    std::vector<unsigned> downs, ups, repeats, chars;
    std::vector<std::vector<int>> buttons;
    std::vector<int> wheel;
    std::vector<std::vector<long>> messages;
    // Starts at -1 so that a run that never called OnQuit differs from one that ended with code 0.
    int quitCode = -1;
    bool escapeQuits = true;
};

class VexelApp : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("ZN_WINDOWED", "1", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
    }

    // Opens the game's window; a fresh registry key per test.
    void Open(TestGame& game)
    {
        ASSERT_TRUE(game.InitInstance());
        ASSERT_NE(game.RenderTarget(), nullptr);
    }

    static void PushKey(SDL_Keycode key, bool down = true, bool repeat = false)
    {
        // Only the fields set below differ from zero. SDL copies the event into its queue, so the
        // local may go out of scope, and returns 1 only when the event was really added.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
};

TEST_F(VexelApp, RunsTheGivenNumberOfFramesCallingOnUpdateEachTime)
{
    TestGame game("RunsFrames");
    Open(game);
    EXPECT_TRUE(VEXEL::IsWindowed());
    EXPECT_EQ(VEXEL::ScreenWidth(), 64);
    game.SetMaxFrames(5);
    EXPECT_EQ(game.Execute(), 0);
    EXPECT_EQ(game.updates, 5);
    EXPECT_EQ(game.FrameCount(), 5);
    EXPECT_EQ(game.frames.size(), 5u);
    EXPECT_EQ(game.quitCode, 0);

    // Quit from the game ends the loop after that frame, with its code.
    game.updates = 0;
    // The limit of 5 would otherwise still hold; with -1 it is Quit that ends this run.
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
    // Set only while the game is built and opened, and removed before Execute: the limit has to be
    // taken over by then, and later tests must not inherit it.
    setenv("ZN_MAX_FRAMES", "3", 1);
    TestGame game("EnvFrames");
    Open(game);
    unsetenv("ZN_MAX_FRAMES");
    game.Execute();
    EXPECT_EQ(game.updates, 3);
}

TEST_F(VexelApp, KeepsTheFrameRate)
{
    TestGame game("FrameRate");
    Open(game);
    game.SetFrameRate(50);  // 20 ms a frame
    game.SetMaxFrames(16);
    // Start times come from the high-resolution counter, because whole milliseconds are coarse
    // against a period of 20.
    std::vector<Uint64> starts;
    game.onUpdate = [&] { starts.push_back(SDL_GetPerformanceCounter()); };
    const Uint64 start = SDL_GetTicks64();
    game.Execute();
    // Sixteen frames have fifteen gaps: 15 * 20 = 300 ms, of which 280 are asked for.
    EXPECT_GE(SDL_GetTicks64() - start, 280u);  // fifteen waits of 20 ms, with slack for rounding
    // A frame now and then may come late on a busy machine (the next one is
    // then early); the typical frame takes the period.
    std::vector<double> periods;
    for (size_t i = 1; i < starts.size(); ++i)
        periods.push_back(1000.0 * static_cast<double>(starts[i] - starts[i - 1]) /
                          static_cast<double>(SDL_GetPerformanceFrequency()));
    // Once sorted, index 7 of the fifteen periods is the median, which a few late or early frames
    // hardly move.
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
    // The first loop used up the quit request but the exit code 4 stayed, so this run returns 4 as
    // well, after the five frames of the limit that still holds.
    EXPECT_EQ(game.updates, 5);
}

TEST_F(VexelApp, DrawsRegisteredSpritesInZOrder)
{
    TestGame game("ZOrder");
    Open(game);
    const std::string red = testimages::Solid("red12.png", 12, 12, 0xFFFF0000);
    const std::string green = testimages::Solid("green12.png", 12, 12, 0xFF00FF00);
    const std::string blue = testimages::Solid("blue12.png", 12, 12, 0xFF0000FF);
    // The arguments are the Z position and whether the sprite registers itself. The hidden one has
    // the highest Z of the start and the same place as the red one, so it would cover it if it
    // were drawn.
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
    // OnUpdate runs before the frame is drawn, so a change made at update 2 already shows in
    // frames[1].
    game.onUpdate = [&] {
        if (game.updates == 2)
            bottom.SetZPos(10);  // now above the others
        if (game.updates == 3)
            bottom.UnregisterThis();
    };
    game.SetMaxFrames(3);
    game.Execute();
    ASSERT_EQ(game.frames.size(), 3u);
    // The squares are 12 pixels wide: red covers 12 to 23, blue 8 to 19 and green 4 to 15 on both
    // axes. So (13, 13) lies in all three, (9, 9) in blue and green, and (5, 5) in green alone.
    EXPECT_EQ(game.Pixel(0, 13, 13), 0xFFFF0000u);  // red over blue over green
    EXPECT_EQ(game.Pixel(0, 9, 9), 0xFF0000FFu);
    EXPECT_EQ(game.Pixel(0, 5, 5), 0xFF00FF00u);
    EXPECT_EQ(game.Pixel(1, 13, 13), 0xFF00FF00u);  // green moved to Z 10
    EXPECT_EQ(game.Pixel(2, 13, 13), 0xFFFF0000u);  // green unregistered
    // Only green covered this spot, so the black background is left.
    EXPECT_EQ(game.Pixel(2, 5, 5), 0xFF000000u);
}

TEST_F(VexelApp, RegisteredSpritesMoveByTheirVelocity)
{
    TestGame game("Velocity");
    Open(game);
    ZnSprite s(0, true);
    // No image is loaded: a registered sprite moves without one.
    s.SetScreenPos(10, 20);
    s.SetVelocity(2.0f, -1.0f);
    s.SetAngularVelocity(10.0f);
    game.SetMaxFrames(3);
    game.Execute();
    // Velocities count per frame, not per second: after three frames x is 10 + 3 * 2 = 16, y is 20
    // - 3 * 1 = 17 and the angle is 3 * 10 = 30.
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
    PushKey(SDLK_a);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "a");
    SDL_PushEvent(&text);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&click);
    // The events are still in the queue here, since no loop has run yet; the frame after the flush
    // must find none of them.
    VEXEL::FlushInputQueue();
    game.Execute();
    EXPECT_TRUE(game.downs.empty());
    EXPECT_TRUE(game.chars.empty());
    EXPECT_TRUE(game.buttons.empty());

    PushKey(SDLK_a);  // without the flush it arrives
    game.Execute();
    // The limit of one frame holds for each Execute. The list was empty before, so the single 'A'
    // comes from this run.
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
        // Escape quits this game by default, so an Esc that survived the dialog would end the loop
        // before its third frame.
        PushKey(SDLK_ESCAPE);  // arrives while the box is up
        SDL_Event click{};
        click.type = SDL_MOUSEBUTTONDOWN;
        click.button.button = SDL_BUTTON_LEFT;
        SDL_PushEvent(&click);
        // The comparison binds tighter than +=, so this adds 1 only if the box came back with
        // IDOK. It shows that the dialog really ran.
        boxes += AfxMessageBox("a dialog over the game") == IDOK;
    };
    EXPECT_EQ(game.Execute(), 0);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(game.FrameCount(), 3);
    EXPECT_TRUE(game.downs.empty());
    EXPECT_TRUE(game.buttons.empty());

    PushKey(SDLK_a);  // input after the dialog still arrives
    game.SetMaxFrames(1);
    game.Execute();
    EXPECT_EQ(game.downs, std::vector<unsigned>{'A'});
}

TEST_F(VexelApp, KeysArriveAsVirtualKeyCodes)
{
    struct Key {
        SDL_Keycode sdl;
        unsigned vk;
    };
    // Left and right Shift, Ctrl and Alt share one code per pair, and both Enter keys give 0x0D.
    // Letters are reported as capitals, whatever case SDL's key code has.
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
    // Otherwise the Esc pushed below would end the loop.
    game.escapeQuits = false;
    std::vector<unsigned> expected;
    for (const Key& k : keys) {
        PushKey(k.sdl);
        PushKey(k.sdl, false);
        expected.push_back(k.vk);
    }
    // Pressed but never released, so it stands last in expected for the downs and is taken off
    // before the ups are compared.
    PushKey(SDLK_ESCAPE);
    expected.push_back(0x1B);
    // A repeat must reach OnKeyRepeat alone; in downs it would be a second 0x25.
    PushKey(SDLK_LEFT, true, true);  // held down
    PushKey(SDLK_UNKNOWN);           // no code: not reported
    // One frame is enough, because it must empty the whole queue: thirty presses with their
    // releases and the three events after them.
    game.SetMaxFrames(1);
    game.Execute();
    EXPECT_EQ(game.downs, expected);
    expected.pop_back();
    EXPECT_EQ(game.ups, expected);
    EXPECT_EQ(game.repeats, std::vector<unsigned>{0x25});
}

TEST_F(VexelApp, TypedCharactersArriveWithEnterBackspaceTabAndEsc)
{
    TestGame game("Chars");
    Open(game);
    game.escapeQuits = false;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text is UTF-8 and must arrive as code points, not bytes: C3 84 becomes 0xC4, and E2 82
    // AC becomes 0x20AC.
    std::snprintf(text.text.text, sizeof text.text.text, "a\xC3\x84\xE2\x82\xAC");  // a, Ä, €
    SDL_PushEvent(&text);
    // These four are pushed as key events without any text event, so the characters 13, 8, 9 and
    // 27 must be made from the keys, in queue order after the text.
    PushKey(SDLK_RETURN);
    PushKey(SDLK_BACKSPACE);
    PushKey(SDLK_TAB);
    PushKey(SDLK_ESCAPE);
    game.SetMaxFrames(1);
    game.Execute();
    EXPECT_EQ(game.chars, (std::vector<unsigned>{'a', 0xC4, 0x20AC, 13, 8, 9, 27}));
}

TEST_F(VexelApp, ClosingTheWindowEndsTheLoopAndEscDoesWhenEscapeQuits)
{
    struct Case {
        bool escapeQuits;
        bool closeWindow;
        long frames;
    };
    // Only Esc with escapeQuits off lets all four frames run. The other three cases end before the
    // first frame, since the event is already waiting when the loop starts.
    for (const Case& c : {Case{true, false, 0}, Case{true, true, 0}, Case{false, false, 4}, Case{false, true, 0}}) {
        TestGame game("Escape");
        Open(game);
        game.escapeQuits = c.escapeQuits;
        game.SetMaxFrames(4);
        if (c.closeWindow) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        } else {
            PushKey(SDLK_ESCAPE);
        }
        game.Execute();
        EXPECT_EQ(game.FrameCount(), c.frames) << "EscapeQuits " << c.escapeQuits << " close " << c.closeWindow;
        game.Uninit();
    }
}

TEST_F(VexelApp, MouseButtonsAndWheel)
{
    TestGame game("Mouse");
    Open(game);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 10;
    e.button.y = 20;
    SDL_PushEvent(&e);
    // The same event is reused, so the position (10, 20) carries over. The left button is released
    // without a press before it, and the release is still reported.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = -2;
    SDL_PushEvent(&w);
    game.SetMaxFrames(1);
    game.Execute();
    // Left is button 0 and right is button 1, unlike SDL's own numbers. A wheel step counts 120,
    // so -2 gives -240.
    EXPECT_EQ(game.buttons, (std::vector<std::vector<int>>{{1, 1, 10, 20}, {0, 0, 10, 20}}));
    EXPECT_EQ(game.wheel, std::vector<int>{-240});
}

TEST_F(VexelApp, AppMessagesReachOnWMApp)
{
    TestGame game("Messages");
    Open(game);
    // Posting needs no game object. Messages posted before the loop wait for it and arrive in the
    // order posted, with a negative parameter intact.
    EXPECT_TRUE(ZnVexelApp::PostWMApp(7, 42));
    EXPECT_TRUE(ZnVexelApp::PostWMApp(8, -1));
    game.SetMaxFrames(1);
    game.Execute();
    EXPECT_EQ(game.messages, (std::vector<std::vector<long>>{{7, 42}, {8, -1}}));
}

TEST_F(VexelApp, SavesAFrameAsPng)
{
    const std::filesystem::path last = testimages::Folder() / "last-frame.png";
    const std::filesystem::path second = testimages::Folder() / "second-frame.png";
    // Files of an earlier run would let the check pass without anything being saved.
    std::filesystem::remove(last);
    std::filesystem::remove(second);
    TestGame game("SaveFrame");
    Open(game);
    ZnSprite s(0, true);
    ASSERT_TRUE(s.Init(testimages::Solid("white8.png", 8, 8, 0xFFFFFFFF).c_str(), nullptr, 1, 1, 1));
    // The sprite's left edge tells the frames apart: x is 10, 20 and 30 in frames 1, 2 and 3.
    game.onUpdate = [&] { s.SetScreenPos(game.updates * 10, 0); };
    game.SaveFrameAsPng(second.c_str(), 2);
    game.SetMaxFrames(3);
    game.Execute();
    // Without a frame number it is the last frame that gets saved. The counter goes back to 0 so
    // that the second run moves the sprite through the same places, ending at 30.
    game.SaveFrameAsPng(last.c_str());
    game.updates = 0;
    game.Execute();
    for (const auto& [path, x] : {std::pair{second, 20}, std::pair{last, 30}}) {
        SDL_Surface* png = IMG_Load(path.c_str());
        ASSERT_TRUE(png) << path;
        // After the conversion a pixel reads as 0xAARRGGBB, whatever layout the PNG was loaded in.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
        EXPECT_EQ(argb->w, 64);
        EXPECT_EQ(argb->h, 48);
        // In the top row the white sprite starts at x: for the second frame, pixel 21 is white and
        // pixel 19 still background. Together they pin the edge down.
        EXPECT_EQ(static_cast<std::uint32_t*>(argb->pixels)[x + 1], 0xFFFFFFFFu) << path;
        EXPECT_EQ(static_cast<std::uint32_t*>(argb->pixels)[x - 1], 0xFF000000u) << path;
        SDL_FreeSurface(argb);
        SDL_FreeSurface(png);
    }
}

TEST_F(VexelApp, SwitchingThe3DSettingRemakesTheRendererBetweenFrames)
{
    TestGame game("Switch3D");
    Open(game);
    ZnSprite s(0, true);
    ASSERT_TRUE(s.Init(testimages::Solid("white8.png", 8, 8, 0xFFFFFFFF).c_str(), nullptr, 1, 1, 1));
    // The setting is global and outlives the game, so it is put back after the run.
    const bool before = VEXEL::AutoEnable3DEnabled();
    std::vector<std::uint64_t> drawsSoFar;  // by the target of each frame
    game.onUpdate = [&] {
        // Read before the frame draws, and from a freshly fetched target, since the switch
        // replaces it. With the old target the second entry would be 1; the third is 1 from the
        // one sprite drawn in frame 2.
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

TEST_F(VexelApp, EngineVersionNamesTheRenderer)
{
    TestGame game("Version");
    Open(game);
    const std::string version = VEXEL::EngineVersionString();
    EXPECT_EQ(version, "Vexel 1.0 (software)");
}

TEST_F(VexelApp, GraphicsFilenameResolvesRelativeNamesBelowRootDir)
{
    TestGame game("Graphics");
    // Names are resolved without a window, so the game is not opened. Backslashes stay as they
    // were given.
    EXPECT_EQ(std::string(game.GraphicsFilename("particles\\basic\\dot.png").c_str()),
              std::string(game.RootDir().c_str()) + "particles\\basic\\dot.png");
    EXPECT_STREQ(game.GraphicsFilename("/abs/dot.png").c_str(), "/abs/dot.png");
}

TEST_F(VexelApp, TheStoredDisplaySettingsChooseWindowAndRenderer)
{
    // The suite sets this variable for the other tests; here the stored settings must decide, so
    // it is removed and set again at the end.
    unsetenv("ZN_WINDOWED");
    struct Case {
        const char* game;
        int screenMode;   // -1: not stored
        int autoEnable3D;  // -1: not stored
        bool windowed;
        bool auto3D;
    };
    // With nothing stored the game runs full screen with 3D on; a stored ScreenMode of 0 asks for
    // a window.
    const Case cases[] = {
        {"Display-none", -1, -1, false, true},
        {"Display-window", 0, 0, true, false},
        {"Display-full", 1, 1, false, true},
    };
    for (const Case& c : cases) {
        // The global setting may still hold the last case's value, and the case without a stored
        // one expects true.
        VEXEL::AutoEnable3D(true);
        TestGame game(c.game);
        {
            // ScreenMode belongs in the "Zadido" subkey, AutoEnable3D in the game's own key. The
            // block ends both key objects before the game opens and reads the settings.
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
        // Reading succeeds only where this test stored the value, so opening the game wrote no
        // default of its own.
        EXPECT_EQ(game.Get("AutoEnable3D", v), c.autoEnable3D >= 0) << "the kernel stores nothing";
        game.SetMaxFrames(1);
        game.Execute();
        EXPECT_EQ(game.frames.size(), 1u);  // full screen draws too
        game.Uninit();
        EXPECT_FALSE(VEXEL::IsWindowed());
    }
    VEXEL::AutoEnable3D(true);
    setenv("ZN_WINDOWED", "1", 1);
}

TEST_F(VexelApp, GotoURLHandsAddressesAndDocumentsToTheDesktop)
{
    // The test run must name a file in this variable, where calls to the desktop's opener are
    // recorded instead of carried out.
    const char* recorder = std::getenv("ZN_OPEN_RECORDER");
    ASSERT_TRUE(recorder) << "runs with the page recorder";
    std::filesystem::remove(recorder);
    TestGame game("GotoURL");
    Open(game);
    game.GotoURL("https://example.com/scores?x=1&y=2", false, false);
    game.GotoURL("", false, false);  // nothing to open
    game.GotoURL(game.RootDir() + "Docs\\Instructions.html", true, false);
    const auto calls = ReadRecordedCalls(recorder);
    // Three requests but two calls: the empty address must not reach the desktop.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].at(0), "open");
    EXPECT_EQ(calls[0].at(1), "https://example.com/scores?x=1&y=2");
    EXPECT_EQ(calls[1].at(1), std::string(game.RootDir().c_str()) + "Docs\\Instructions.html");
}

TEST_F(VexelApp, TheCursorFollowsShowMouse)
{
    TestGame game("Cursor");
    Open(game);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    ShowMouse(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    ShowMouse(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(VexelApp, AbortReportGoesToStandardErrorWithoutADisplay)
{
    // Gives the test a way to call OnAbort from inside the class.
    struct Aborting : TestGame {
        using TestGame::TestGame;
        void Report(ZnString text) { OnAbort(text); }
    } game("Abort");
    Open(game);
    // Capturing starts after Open, so that nothing printed while opening is compared. The report
    // must come out exactly, with no line added.
    testing::internal::CaptureStderr();
    game.Report("Out of gems\nGame Version: 1.0\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Out of gems\nGame Version: 1.0\n");
}

TEST_F(VexelApp, ExecuteWithoutAWindowReturnsAtOnce)
{
    // InitInstance is never called, so there is no window; Execute must return 0 without a single
    // update.
    TestGame game("NoWindow");
    EXPECT_EQ(game.Execute(), 0);
    EXPECT_EQ(game.updates, 0);
}

}  // namespace
