// The game's window on SDL2: the render kernel's window back end.
#include <SDL.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/ZnMouse.h"
#include "engine/render/Vexel.h"
#include "engine/render/VexelState.h"
#include "engine/render/VexelWindow.h"
#include "engine/render/sdl/BareXFullScreen.h"
#include "engine/render/sdl/DisplayLoss.h"
#include "engine/render/sdl/SdlKeyMap.h"
#include "engine/render/sdl/SdlRenderTarget.h"

namespace {

// The SDL event type that carries App messages; 0 until registered.
std::atomic<Uint32> g_appEvent{0};

// The offscreen and dummy drivers show nothing.
bool ScreenlessDriver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// True when $SDL_VIDEODRIVER (a name or a comma-separated list) names the
// driver in use: tests ask for the offscreen driver; a game never ends up on
// it by SDL's falling back to it.
bool DriverAskedFor()
{
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* current = SDL_GetCurrentVideoDriver();
    if (!asked || !current)
        return false;
    return Lower(std::string(",") + asked + ",").find(Lower(std::string(",") + current + ",")) != std::string::npos;
}

// Why no display could be used.
std::string NoDisplayReason()
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland))
        return "DISPLAY is not set";
    return std::string("cannot connect to display ") + (x && *x ? x : wayland);
}

// `vsync` asks for frames shown in step with the display's refresh (no
// tearing); it comes back true when the renderer was asked to. Only a
// renderer that draws through the graphics card offers that; the software
// renderer would merely sleep inside its present.
SDL_Renderer* CreateRenderer(SDL_Window* window, bool& vsync)
{
    SDL_Renderer* renderer = nullptr;
    if (VEXEL::AutoEnable3DEnabled())
        renderer = SDL_CreateRenderer(window, -1, 0);  // SDL's best, or $SDL_RENDER_DRIVER
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info{};
    vsync = vsync && renderer && SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE) &&
            SDL_RenderSetVSync(renderer, 1) == 0;
    return renderer;
}

// The character a key types that SDL reports as no text.
unsigned ControlCharOf(SDL_Keycode key)
{
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    case SDLK_ESCAPE:
        return 27;
    default:
        return 0;
    }
}

int ButtonOf(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return sdlButton;
    }
}

class SdlWindow final : public VexelWindow {
public:
    explicit SdlWindow(const VexelWindowSettings& settings) : m_settings(settings) {}

    ~SdlWindow() override
    {
        SetShowMouseHook(nullptr);
        DropRenderer();
        if (m_window)
            SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Opens the window and its renderer; false with `why`.
    bool Open(std::string& why)
    {
        const VexelWindowSettings& s = m_settings;
        m_windowed = !s.fullScreen;
        m_window = SDL_CreateWindow(s.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height,
                                    m_windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (!m_window && !m_windowed) {
            m_windowed = true;
            m_window = SDL_CreateWindow(s.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, 0);
        }
        if (!m_window || !MakeRenderer()) {
            why = SDL_GetError();
            return false;
        }
        if (!m_windowed)
            CoverDisplayWithoutWindowManager(m_window);
        if (g_appEvent == 0) {
            const Uint32 type = SDL_RegisterEvents(1);
            if (type != static_cast<Uint32>(-1))
                g_appEvent = type;
        }
        SDL_StartTextInput();
        // ShowMouse (core library) counts; the cursor of our window follows it.
        SetShowMouseHook([](bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); });
        BeginFrame();
        return true;
    }

    ZnRenderTarget& Target() override { return *m_target; }
    bool Windowed() const override { return m_windowed; }
    bool VSync() const override { return m_vsyncOn; }
    bool RendererIs3D() const override { return m_auto3D; }

    bool RemakeRenderer(std::string& why) override
    {
        if (MakeRenderer())
            return true;
        why = SDL_GetError();
        return false;
    }

    void BeginFrame() override
    {
        // Another library that opened its own connection since (the dialogs)
        // may have put its own handler in.
        if (m_settings.onDisplayLost)
            WatchForLostDisplay(m_settings.onDisplayLost);
    }

    bool PollEvent(VexelEvent& out) override;

    void Present() override { SDL_RenderPresent(m_renderer); }
    void Minimize() override { SDL_MinimizeWindow(m_window); }
    void MinimizeAndHide() override
    {
        SDL_MinimizeWindow(m_window);
        SDL_HideWindow(m_window);
    }
    void ShowMinimized() override
    {
        SDL_ShowWindow(m_window);
        SDL_MinimizeWindow(m_window);
    }

    SDL_Window* Handle() const { return m_window; }

private:
    // (Re)makes the renderer and its target for the current 3D setting.
    bool MakeRenderer()
    {
        DropRenderer();
        const int width = m_settings.width, height = m_settings.height;
        m_auto3D = VEXEL::AutoEnable3DEnabled();
        if (ScreenlessDriver()) {
            // Nothing is shown: draw into memory with the software renderer,
            // without the driver's window framebuffer.
            m_canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
            m_renderer = m_canvas ? SDL_CreateSoftwareRenderer(m_canvas) : nullptr;
        } else {
            m_vsyncOn = m_settings.vsync;
            m_renderer = CreateRenderer(m_window, m_vsyncOn);
        }
        if (!m_renderer)
            return false;
        // The game always draws in its own screen size; full screen scales it.
        SDL_RenderSetLogicalSize(m_renderer, width, height);
        m_target = std::make_unique<SdlRenderTarget>(m_renderer, width, height);
        VexelState::SetRendererName(m_target->RendererName());
        return true;
    }

    void DropRenderer()
    {
        m_target.reset();  // its textures go before the renderer
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
        m_vsyncOn = false;
        if (m_canvas)
            SDL_FreeSurface(m_canvas);
        m_canvas = nullptr;
    }

    VexelWindowSettings m_settings;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_canvas = nullptr;  // what a screenless driver draws into
    std::unique_ptr<SdlRenderTarget> m_target;
    bool m_windowed = false;
    bool m_auto3D = false;   // VEXEL::AutoEnable3D when the renderer was made
    bool m_vsyncOn = false;  // the renderer was asked to show frames in step
};

bool SdlWindow::PollEvent(VexelEvent& out)
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        out = VexelEvent{};
        switch (e.type) {
        case SDL_QUIT:  // the window closed (or the process was asked to end)
            out.kind = VexelEvent::Kind::Quit;
            return true;
        case SDL_KEYDOWN:
            out.kind = VexelEvent::Kind::KeyDown;
            out.vk = VirtualKeyOf(e.key.keysym.sym);
            out.repeat = e.key.repeat != 0;
            out.ch = ControlCharOf(e.key.keysym.sym);
            return true;
        case SDL_KEYUP:
            out.kind = VexelEvent::Kind::KeyUp;
            out.vk = VirtualKeyOf(e.key.keysym.sym);
            return true;
        case SDL_TEXTINPUT:
            out.kind = VexelEvent::Kind::Text;
            out.text = e.text.text;
            return true;
        case SDL_MOUSEMOTION:
            out.kind = VexelEvent::Kind::MouseMove;
            out.x = e.motion.x;
            out.y = e.motion.y;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.kind = VexelEvent::Kind::MouseButton;
            out.button = ButtonOf(e.button.button);
            out.down = e.type == SDL_MOUSEBUTTONDOWN;
            out.x = e.button.x;
            out.y = e.button.y;
            return true;
        case SDL_MOUSEWHEEL:
            out.kind = VexelEvent::Kind::MouseWheel;
            out.notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                out.kind = VexelEvent::Kind::Focus;
                out.down = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                out.kind = VexelEvent::Kind::Resize;
                out.x = e.window.data1;
                out.y = e.window.data2;
                return true;
            }
            break;
        default:
            if (e.type == g_appEvent && g_appEvent != 0) {
                out.kind = VexelEvent::Kind::App;
                out.message = static_cast<unsigned>(e.user.code);
                out.param = static_cast<long>(reinterpret_cast<intptr_t>(e.user.data1));
                return true;
            }
            break;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<VexelWindow> OpenVexelWindow(const VexelWindowSettings& settings, std::string& what,
                                             std::string& why)
{
    what = "no display to open the game's window on";
    // Without a display named, and no driver asked for, nothing is probed:
    // SDL's Wayland probe would print a line of its own (about
    // XDG_RUNTIME_DIR) before this one. With only an X display named, only
    // X is tried, for the same reason.
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasX = x && *x, hasWayland = wayland && *wayland;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool driverAsked = asked && *asked;
    if (!driverAsked && !hasX && !hasWayland) {
        why = NoDisplayReason();
        return nullptr;
    }
    if (!driverAsked && !hasWayland)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    const int initialised = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!driverAsked && !hasWayland)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (initialised != 0) {
        why = driverAsked ? std::string(SDL_GetError()) : NoDisplayReason();
        return nullptr;
    }
    if (ScreenlessDriver() && !DriverAskedFor()) {
        // SDL fell back to a driver that shows nothing: nobody would see the game.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        why = NoDisplayReason();
        return nullptr;
    }
    auto window = std::make_unique<SdlWindow>(settings);  // from here on its destructor ends the video
    what = "cannot open the game's window";
    if (!window->Open(why))
        return nullptr;
    return window;
}

bool PostVexelAppMessage(unsigned message, long param)
{
    const Uint32 type = g_appEvent;
    if (type == 0 || !SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    SDL_Event event{};
    event.type = type;
    event.user.code = static_cast<Sint32>(message);
    event.user.data1 = reinterpret_cast<void*>(static_cast<intptr_t>(param));
    return SDL_PushEvent(&event) == 1;
}

void ShowVexelMessageBox(const char* title, const char* text, VexelWindow* parent)
{
    // None under the offscreen and dummy drivers, nor without a display.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text,
                             parent ? static_cast<SdlWindow*>(parent)->Handle() : nullptr);
}

void FlushVexelInput()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    // Collect what the system has delivered so far, then drop every
    // keyboard, text, mouse, joystick, controller, touch and gesture event.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MULTIGESTURE);
}
