#include "engine/render/ZnVexelApp.h"

#include <SDL.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "engine/core/ZnFiles.h"
#include "engine/core/ZnMouse.h"
#include "engine/core/ZnShell.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Vexel.h"
#include "engine/render/VexelState.h"
#include "engine/render/sdl/DisplayLoss.h"
#include "engine/render/sdl/SdlKeyMap.h"
#include "engine/render/sdl/SdlRenderTarget.h"
#include "engine/sound/SoundBackend.h"

namespace {

// The SDL event type that carries OnWMApp messages; 0 until registered.
std::atomic<Uint32> g_appEvent{0};

// The exit status of a fatal error, as ZnWinApp::Abort ends the process with.
constexpr int kAbortStatus = 3;

// The application whose window is open (reported to when its display goes
// away), and whether that has happened.
ZnVexelApp* g_windowApp = nullptr;
std::atomic<bool> g_displayLost{false};

long EnvNumber(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end && *end == '\0' ? value : fallback;
}

// A display a message box can appear on: none under the offscreen and dummy
// drivers or the headless dialog back end.
bool HasDisplay()
{
    if (g_displayLost)
        return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    const char* dialogs = std::getenv("ZN_DIALOG_BACKEND");
    if (dialogs && std::strcmp(dialogs, "headless") == 0)
        return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Calls `f` with each code point of UTF-8 `text`; malformed bytes are skipped.
template <class F> void ForEachCodePoint(const char* text, F f)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        unsigned cp = *s;
        int more = 0;
        if (cp >= 0xF0 && cp < 0xF8) {
            cp &= 0x07;
            more = 3;
        } else if (cp >= 0xE0) {
            cp &= 0x0F;
            more = 2;
        } else if (cp >= 0xC0) {
            cp &= 0x1F;
            more = 1;
        } else if (cp >= 0x80) {
            ++s;
            continue;
        }
        ++s;
        bool ok = true;
        for (int i = 0; i < more; ++i, ++s) {
            if ((*s & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = cp << 6 | (*s & 0x3F);
        }
        if (ok)
            f(cp);
    }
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

// The display went away: the abort report (standard error only: there is
// no display for a message box), then the end, before anything at exit can
// talk to the dead connection.
[[noreturn]] void OnDisplayLost(const char* display)
{
    g_displayLost = true;
    if (ZnVexelApp* app = g_windowApp) {
        const std::string text = app->GameName().str() + ": lost the connection to the display " + display + "\n";
        app->Abort(text.c_str());
    }
    std::fprintf(stderr, "lost the connection to the display %s\n", display);
    std::fflush(nullptr);
    ::_exit(kAbortStatus);
}

}  // namespace

struct ZnVexelApp::Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderTarget> target;
    bool auto3D = false;  // VEXEL::AutoEnable3D when the renderer was made

    SDL_Surface* canvas = nullptr;  // what a screenless driver draws into
    bool vsync = false;     // asked for: the stored setting
    bool vsyncOn = false;   // the renderer was asked to show frames in step

    // (Re)makes the renderer and its target for the current 3D setting.
    bool MakeRenderer(int width, int height)
    {
        DropRenderer();
        auto3D = VEXEL::AutoEnable3DEnabled();
        if (ScreenlessDriver()) {
            // Nothing is shown: draw into memory with the software renderer,
            // without the driver's window framebuffer.
            canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
            renderer = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
        } else {
            vsyncOn = vsync;
            renderer = CreateRenderer(window, vsyncOn);
        }
        if (!renderer)
            return false;
        // The game always draws in its own screen size; full screen scales it.
        SDL_RenderSetLogicalSize(renderer, width, height);
        target = std::make_unique<SdlRenderTarget>(renderer, width, height);
        VexelState::SetRendererName(target->RendererName());
        return true;
    }

    void DropRenderer()
    {
        target.reset();  // its textures go before the renderer
        if (renderer)
            SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        vsyncOn = false;
        if (canvas)
            SDL_FreeSurface(canvas);
        canvas = nullptr;
    }

    ~Window()
    {
        DropRenderer();
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

ZnVexelApp::ZnVexelApp(const char* name) : ZnSoundEnabledApp(name) {}

ZnVexelApp::~ZnVexelApp() = default;

void ZnVexelApp::SetScreenSize(int width, int height)
{
    if (width > 0 && height > 0) {
        m_width = width;
        m_height = height;
    }
}

void ZnVexelApp::SetFrameRate(int framesPerSecond)
{
    m_frameRate = framesPerSecond < 0 ? 0 : framesPerSecond;
}

void ZnVexelApp::SaveFrameAsPng(const char* path, long frame)
{
    m_savePath = path ? path : "";
    m_saveFrame = frame;
}

ZnRenderTarget* ZnVexelApp::RenderTarget() const
{
    return m_window ? m_window->target.get() : nullptr;
}

int ZnVexelApp::Init()
{
    if (m_window)
        return 1;
    m_fatal = false;
    // The stored display settings; the kernel reads them without creating them.
    DWORD screenMode = 1, vsync = 1, auto3D = VEXEL::AutoEnable3DEnabled() ? 1 : 0;
    if (IsOpen()) {
        Get("AutoEnable3D", auto3D);
        ZnReg zadido(*this, "Zadido");
        zadido.Get("ScreenMode", screenMode);
        zadido.Get("VSync", vsync);
    }
    VEXEL::AutoEnable3D(auto3D != 0);
    bool windowed = screenMode == 0 || EnvNumber("ZN_WINDOWED", 0) == 1;

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Fatal("no display to open the game's window on", SDL_GetError());
    if (ScreenlessDriver() && !DriverAskedFor()) {
        // SDL fell back to a driver that shows nothing: nobody would see the game.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Fatal("no display to open the game's window on", NoDisplayReason().c_str());
    }
    auto window = std::make_unique<Window>();
    window->vsync = vsync != 0;
    const Uint32 flags = windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->window = SDL_CreateWindow(GameName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_width,
                                      m_height, flags);
    if (!window->window && !windowed) {
        windowed = true;
        window->window = SDL_CreateWindow(GameName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          m_width, m_height, 0);
    }
    if (!window->window || !window->MakeRenderer(m_width, m_height)) {
        const std::string why = SDL_GetError();
        window.reset();  // closes what was opened
        return Fatal("cannot open the game's window", why.c_str());
    }
    m_window = std::move(window);
    g_windowApp = this;
    WatchForLostDisplay(&OnDisplayLost);

    if (g_appEvent == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type != static_cast<Uint32>(-1))
            g_appEvent = type;
    }
    SDL_StartTextInput();
    // ShowMouse (core library) counts; the cursor of our window follows it.
    SetShowMouseHook([](bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); });
    VEXEL::SetScreenSize(m_width, m_height);
    VexelState::SetWindowed(windowed);
    m_maxFrames = EnvNumber("ZN_MAX_FRAMES", m_maxFrames);
    if (const char* save = std::getenv("ZN_SAVE_FRAME"); save && *save)
        SaveFrameAsPng(save, -1);
    return 1;
}

int ZnVexelApp::Fatal(const char* what, const char* why)
{
    m_fatal = true;
    ZnString text = GameName() + ": " + what + ": " + (why && *why ? why : "unknown reason") + "\n";
    OnAbort(text);
    return 0;
}

int ZnVexelApp::ExitInstance()
{
    const int code = ZnSoundEnabledApp::ExitInstance();
    return m_fatal ? kAbortStatus : code;
}

bool ZnVexelApp::VSync() const
{
    return m_window && m_window->vsyncOn;
}

void ZnVexelApp::Uninit()
{
    if (m_window)
        SetShowMouseHook(nullptr);
    if (g_windowApp == this)
        g_windowApp = nullptr;
    m_window.reset();
    VexelState::SetRendererName(nullptr);
    VexelState::SetWindowed(false);
    CloseSoundBackend();
}

bool ZnVexelApp::PostAppMessage(unsigned message, long param)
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

void ZnVexelApp::DispatchEvents()
{
    SDL_Event e;
    while (!m_quit && SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:  // the window closed (or the process was asked to end): always honoured
            Quit(0);
            break;
        case SDL_KEYDOWN: {
            const unsigned vk = VirtualKeyOf(e.key.keysym.sym);
            if (vk) {
                if (e.key.repeat)
                    OnKeyRepeat(vk);
                else
                    OnKeyDown(vk);
            }
            if (const unsigned ch = ControlCharOf(e.key.keysym.sym))
                OnChar(ch);
            if (vk == 0x1B && !e.key.repeat && EscapeQuits())
                Quit(0);
            break;
        }
        case SDL_KEYUP:
            if (const unsigned vk = VirtualKeyOf(e.key.keysym.sym))
                OnKeyUp(vk);
            break;
        case SDL_TEXTINPUT:
            ForEachCodePoint(e.text.text, [this](unsigned cp) { OnChar(cp); });
            break;
        case SDL_MOUSEMOTION:
            OnMouseMove(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnMouseButton(ButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y);
            break;
        case SDL_MOUSEWHEEL: {
            int notches = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                notches = -notches;
            if (notches)
                OnMouseWheel(notches * 120);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                OnActivate(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                OnActivate(false);
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                OnResize(e.window.data1, e.window.data2);
            break;
        default:
            if (e.type == g_appEvent && g_appEvent != 0)
                OnWMApp(static_cast<unsigned>(e.user.code),
                        static_cast<long>(reinterpret_cast<intptr_t>(e.user.data1)));
            break;
        }
    }
}

void ZnVexelApp::SaveFrameIfAsked(bool lastFrame)
{
    if (m_savePath.IsEmpty() || !m_window)
        return;
    if (m_saveFrame == m_frames || (m_saveFrame < 0 && lastFrame)) {
        std::string why;
        if (!m_window->target->SavePng(m_savePath.c_str(), &why))
            std::fprintf(stderr, "%s: cannot save frame %ld: %s\n", GameName().c_str(), m_frames, why.c_str());
        m_savePath.Empty();
    }
}

int ZnVexelApp::Execute()
{
    if (!m_window)
        return m_exitCode;
    // A Quit() before the loop is kept: the loop then ends at once.
    m_frames = 0;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 next = SDL_GetPerformanceCounter();
    while (!m_quit) {
        WatchForLostDisplay(&OnDisplayLost);
        DispatchEvents();
        if (m_quit)
            break;
        // The 3D setting changed (the start dialog applies it after Init):
        // a new renderer; textures are remade as they are drawn.
        if (m_window->auto3D != VEXEL::AutoEnable3DEnabled() && !m_window->MakeRenderer(m_width, m_height)) {
            Fatal("cannot draw any more", SDL_GetError());
            Quit(kAbortStatus);
            break;
        }
        SdlRenderTarget& target = *m_window->target;
        OnUpdate();
        SpriteRegistry::AnimateAll();
        target.Clear(0xFF000000);
        SpriteRegistry::DrawAll(&target);
        OnRender(&target);
        target.Flush();
        ++m_frames;
        if (m_maxFrames >= 0 && m_frames >= m_maxFrames)
            Quit(m_exitCode);
        SaveFrameIfAsked(m_quit);
        SDL_RenderPresent(m_window->renderer);

        if (m_frameRate > 0 && !m_quit) {
            const Uint64 period = frequency / static_cast<Uint64>(m_frameRate);
            next += period;
            const Uint64 now = SDL_GetPerformanceCounter();
            if (now < next)
                SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
            else if (now - next > 4 * period)
                next = now;  // far behind: run on from now rather than race to catch up
        }
    }
    m_quit = false;  // the next Execute runs again
    OnQuit(m_exitCode);
    return m_exitCode;
}

void ZnVexelApp::Quit(int exitCode)
{
    m_exitCode = exitCode;
    m_quit = true;
}

void ZnVexelApp::MinimizeAndHide()
{
    if (!m_window || !m_window->window)
        return;
    SDL_MinimizeWindow(m_window->window);
    SDL_HideWindow(m_window->window);
}

void ZnVexelApp::ShowMinimized()
{
    if (!m_window || !m_window->window)
        return;
    SDL_ShowWindow(m_window->window);
    SDL_MinimizeWindow(m_window->window);
}

void ZnVexelApp::OnWMApp(unsigned message, long param) {}

void ZnVexelApp::OnAbort(ZnString& text)
{
    ZnSoundEnabledApp::OnAbort(text);  // standard error
    if (HasDisplay())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, GameName().c_str(), text.c_str(),
                                 m_window ? m_window->window : nullptr);
}

ZnString ZnVexelApp::GraphicsFilename(ZnString name) const
{
    if (!IsRelativePath(name))
        return name;
    return RootDir() + name;
}

void ZnVexelApp::OnActivate(bool active) {}
void ZnVexelApp::OnMouseMove(int x, int y) {}
void ZnVexelApp::OnMouseButton(int button, bool down, int x, int y) {}
void ZnVexelApp::OnKeyDown(unsigned vk) {}
void ZnVexelApp::OnKeyUp(unsigned vk) {}
void ZnVexelApp::OnChar(unsigned ch) {}
void ZnVexelApp::OnMouseWheel(int delta) {}
void ZnVexelApp::OnKeyRepeat(unsigned vk) {}
void ZnVexelApp::OnUpdate() {}
void ZnVexelApp::OnResize(int width, int height) {}
void ZnVexelApp::OnRender(void* target) {}
void ZnVexelApp::OnQuit(int exitCode) {}
bool ZnVexelApp::EscapeQuits() { return true; }

void ZnVexelApp::GotoURL(CString address, bool local, bool third)
{
    if (address.IsEmpty())
        return;
    // Full screen would cover the browser or viewer.
    if (m_window && !VEXEL::IsWindowed())
        SDL_MinimizeWindow(m_window->window);
    // A local document is resolved as every path of the core library.
    OpenWithDesktop(address.c_str());
}
