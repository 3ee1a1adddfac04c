// A real window on a real display (Xvfb in the test run): it opens in the
// mode the stored settings ask for, draws sprites and closes again.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/render/Vexel.h"
#include "engine/render/ZnRenderTarget.h"
#include "engine/render/ZnSprite.h"
#include "engine/render/ZnVexelApp.h"
#include "platform/system/Registry.h"
#include "tests/engine/render/TestImages.h"

namespace {

// Keeps only the last frame's pixels and renderer name, copied out in OnRender so that the test
// can check them after Execute. The renderer may change between two runs, and the name then
// follows.
class WindowGame : public ZnVexelApp {
public:
    using ZnVexelApp::ZnVexelApp;
    ~WindowGame() override { Uninit(); }
    void OnRender(void* target) override
    {
        auto* t = static_cast<ZnRenderTarget*>(target);
        // The result is stored, not asserted, so that the test can report a failed read together
        // with the renderer's name.
        readable = t->ReadPixels(pixels);
        renderer = t->RendererName();
    }
    std::vector<std::uint32_t> pixels;
    bool readable = false;
    std::string renderer;
};

TEST(Window, OpensOnTheDisplayAndDraws)
{
    // Stops the test at once when there is no display to open a window on.
    ASSERT_TRUE(std::getenv("DISPLAY")) << "needs a display";
    setenv("ZN_WINDOWED", "1", 1);
    WindowGame game("WindowGui");
    game.SetScreenSize(320, 240);
    game.SetMaxFrames(3);
    ASSERT_TRUE(game.InitInstance());
    EXPECT_TRUE(VEXEL::IsWindowed());
    ZnSprite s(0, true);
    ASSERT_TRUE(s.Init(testimages::Solid("gui-red.png", 16, 16, 0xFFFF0000).c_str(), nullptr, 1, 1, 1));
    // Centred on (160, 120), the 16 by 16 image covers 152..167 by 112..127: the first sample
    // below is inside it, (10, 10) well outside.
    s.SetScreenPosCenter(160, 120);
    game.Execute();
    EXPECT_EQ(game.FrameCount(), 3);
    ASSERT_TRUE(game.readable) << game.renderer;
    ASSERT_EQ(game.pixels.size(), 320u * 240u);
    // The mask drops the opacity byte, so only the colour is compared.
    EXPECT_EQ(game.pixels[120 * 320 + 160] & 0xFFFFFF, 0xFF0000u) << game.renderer;
    EXPECT_EQ(game.pixels[10 * 320 + 10] & 0xFFFFFF, 0u);
    game.Uninit();
    unsetenv("ZN_WINDOWED");
}

// The game's window, found by its title among SDL's windows.
SDL_Window* GameWindow(const char* title)
{
    // SDL numbers its windows upwards from 1, so a short scan finds the game's. Gives null when no
    // title matches.
    for (Uint32 id = 1; id < 256; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::strcmp(SDL_GetWindowTitle(w), title) == 0)
            return w;
    return nullptr;
}

TEST(Window, FullScreenWhenTheSettingsAskForIt)
{
    ASSERT_TRUE(std::getenv("DISPLAY")) << "needs a display";
    WindowGame game("WindowGuiFull");  // no stored "ScreenMode": full screen
    game.SetMaxFrames(2);
    ASSERT_TRUE(game.InitInstance());
    EXPECT_FALSE(VEXEL::IsWindowed());
    // The window itself covers the whole display (the game's 800 x 600 scaled up).
    SDL_Window* window = GameWindow("WindowGuiFull");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display), 0);
    // As the X server has it, not only as SDL believes: with no window
    // manager (the test's bare X server) nobody else makes it full screen.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    int w = 0, h = 0, x = -1, y = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        SDL_PumpEvents();
        XWindowAttributes a{};
        Window child = 0;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) {
            w = a.width;
            h = a.height;
            XTranslateCoordinates(info.info.x11.display, info.info.x11.window, a.root, 0, 0, &x, &y, &child);
        }
        if ((w == display.w && h == display.h && x == display.x && y == display.y) ||
            std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(w, display.w);
    EXPECT_EQ(h, display.h);
    EXPECT_EQ(x, display.x);
    EXPECT_EQ(y, display.y);
    EXPECT_NE(display.w, 800);  // the test display is larger than the game's screen
    game.Execute();
    EXPECT_EQ(game.FrameCount(), 2);
}

TEST(Window, VSyncWhereTheRendererOffersItUnlessTurnedOff)
{
    ASSERT_TRUE(std::getenv("DISPLAY")) << "needs a display";
    setenv("ZN_WINDOWED", "1", 1);
    struct Case {
        const char* game;
        int vsync;         // -1: not stored
        int autoEnable3D;  // 0: the software renderer, which offers none
    };
    // The first case expects VSync by default, the second has it turned off in the settings, the
    // third has no renderer that offers it.
    for (const Case& c : {Case{"WindowGuiVSync", -1, 1}, Case{"WindowGuiNoVSync", 0, 1}, Case{"WindowGuiSoft", -1, 0}}) {
        WindowGame game(c.game);
        {
            ZnReg key(HKEY_CURRENT_USER, game.RegistryPath().c_str());
            key.Put("AutoEnable3D", static_cast<DWORD>(c.autoEnable3D));
            ZnReg zadido(key, "Zadido");
            if (c.vsync >= 0)
                zadido.Put("VSync", static_cast<DWORD>(c.vsync));
        }
        game.SetMaxFrames(2);
        ASSERT_TRUE(game.InitInstance()) << c.game;
        game.Execute();
        const bool software = game.renderer == "software";
        EXPECT_EQ(software, c.autoEnable3D == 0) << c.game << " draws with " << game.renderer;
        EXPECT_EQ(game.VSync(), c.vsync != 0 && !software) << c.game << " draws with " << game.renderer;
        // Switching to the software renderer drops it; switching back asks again.
        VEXEL::AutoEnable3D(c.autoEnable3D == 0);
        game.Execute();
        EXPECT_EQ(game.VSync(), c.vsync != 0 && c.autoEnable3D == 0) << c.game << " switched to " << game.renderer;
        DWORD stored = 7;
        // Neither opening nor switching may write VSync to the settings, so it exists only in the
        // case that stored it.
        EXPECT_EQ(ZnReg(game, "Zadido").Get("VSync", stored), c.vsync >= 0) << "the kernel stores nothing";
        game.Uninit();
    }
    // The setting is shared by all games in the process, so the default is put back.
    VEXEL::AutoEnable3D(true);
    unsetenv("ZN_WINDOWED");
}

}  // namespace
