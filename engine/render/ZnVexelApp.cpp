#include "engine/render/ZnVexelApp.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/ZnFiles.h"
#include "engine/core/ZnSettings.h"
#include "engine/core/ZnShell.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Vexel.h"
#include "engine/render/VexelState.h"
#include "engine/render/VexelWindow.h"
#include "engine/render/ZnRenderTarget.h"
#include "engine/sound/SoundBackend.h"
#include "platform/dialogs/CDialog.h"

namespace {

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

// A message box for the report can be shown: not after the display went
// away, nor while dialogs run headless (tests).
bool MessageBoxesShown()
{
    if (g_displayLost)
        return false;
    const char* dialogs = std::getenv("ZN_DIALOG_BACKEND");
    return !dialogs || std::strcmp(dialogs, "headless") != 0;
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
    return m_window ? &m_window->Target() : nullptr;
}

int ZnVexelApp::Init()
{
    if (m_window)
        return 1;
    m_fatal = false;
    // The stored display settings; the kernel reads them without creating them.
    DWORD screenMode = ZnSettings::ScreenMode.number, vsync = ZnSettings::VSync.number;
    DWORD auto3D = VEXEL::AutoEnable3DEnabled() ? 1 : 0;
    if (IsOpen()) {
        Get(ZnSettings::AutoEnable3D.name, auto3D);
        ZnReg display(*this, ZnSettings::DisplayKey);
        display.Get(ZnSettings::ScreenMode.name, screenMode);
        display.Get(ZnSettings::VSync.name, vsync);
    }
    VEXEL::AutoEnable3D(auto3D != 0);

    VexelWindowSettings settings;
    settings.title = GameName().c_str();
    settings.width = m_width;
    settings.height = m_height;
    settings.fullScreen = screenMode != 0 && EnvNumber("ZN_WINDOWED", 0) != 1;
    settings.vsync = vsync != 0;
    settings.onDisplayLost = &OnDisplayLost;
    std::string what, why;
    g_windowApp = this;  // the display may go away while the window opens
    m_window = OpenVexelWindow(settings, what, why);
    if (!m_window) {
        g_windowApp = nullptr;
        return Fatal(what.c_str(), why.c_str());
    }

    VEXEL::SetScreenSize(m_width, m_height);
    VexelState::SetWindowed(m_window->Windowed());
    // Keys and clicks that reached the game's window while a dialog ran
    // (its window may keep the focus) were meant for the dialog: dropped
    // when it ends, never replayed into the game.
    AfxSetModalEndHandler(&FlushVexelInput);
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
    return m_window && m_window->VSync();
}

void ZnVexelApp::Uninit()
{
    if (g_windowApp == this)
        g_windowApp = nullptr;
    if (m_window)
        AfxSetModalEndHandler(nullptr);
    m_window.reset();
    VexelState::SetRendererName(nullptr);
    VexelState::SetWindowed(false);
    CloseSoundBackend();
}

bool ZnVexelApp::PostWMApp(unsigned message, long param)
{
    return PostVexelAppMessage(message, param);
}

void ZnVexelApp::DispatchEvents()
{
    VexelEvent e;
    while (!m_quit && m_window->PollEvent(e)) {
        switch (e.kind) {
        case VexelEvent::Kind::Quit:  // the window closed (or the process was asked to end): always honoured
            Quit(0);
            break;
        case VexelEvent::Kind::KeyDown:
            if (e.vk) {
                if (e.repeat)
                    OnKeyRepeat(e.vk);
                else
                    OnKeyDown(e.vk);
            }
            if (e.ch)
                OnChar(e.ch);
            if (e.vk == 0x1B && !e.repeat && EscapeQuits())
                Quit(0);
            break;
        case VexelEvent::Kind::KeyUp:
            if (e.vk)
                OnKeyUp(e.vk);
            break;
        case VexelEvent::Kind::Text:
            ForEachCodePoint(e.text.c_str(), [this](unsigned cp) { OnChar(cp); });
            break;
        case VexelEvent::Kind::MouseMove:
            OnMouseMove(e.x, e.y);
            break;
        case VexelEvent::Kind::MouseButton:
            OnMouseButton(e.button, e.down, e.x, e.y);
            break;
        case VexelEvent::Kind::MouseWheel:
            if (e.notches)
                OnMouseWheel(e.notches * 120);
            break;
        case VexelEvent::Kind::Focus:
            OnActivate(e.down);
            break;
        case VexelEvent::Kind::Resize:
            OnResize(e.x, e.y);
            break;
        case VexelEvent::Kind::App:
            OnWMApp(e.message, e.param);
            break;
        case VexelEvent::Kind::None:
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
        if (!m_window->Target().SavePng(m_savePath.c_str(), &why))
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
    using Clock = std::chrono::steady_clock;
    Clock::time_point next = Clock::now();
    while (!m_quit) {
        m_window->BeginFrame();
        DispatchEvents();
        if (m_quit)
            break;
        // The 3D setting changed (the start dialog applies it after Init):
        // a new renderer; textures are remade as they are drawn.
        if (m_window->RendererIs3D() != VEXEL::AutoEnable3DEnabled()) {
            std::string why;
            if (!m_window->RemakeRenderer(why)) {
                Fatal("cannot draw any more", why.c_str());
                Quit(kAbortStatus);
                break;
            }
        }
        ZnRenderTarget& target = m_window->Target();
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
        m_window->Present();

        if (m_frameRate > 0 && !m_quit) {
            const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / m_frameRate;
            next += period;
            const Clock::time_point now = Clock::now();
            if (now < next)
                std::this_thread::sleep_until(next);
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
    if (m_window)
        m_window->MinimizeAndHide();
}

void ZnVexelApp::ShowMinimized()
{
    if (m_window)
        m_window->ShowMinimized();
}

void ZnVexelApp::OnWMApp(unsigned message, long param) {}

void ZnVexelApp::OnAbort(ZnString& text)
{
    ZnSoundEnabledApp::OnAbort(text);  // standard error
    if (MessageBoxesShown())
        ShowVexelMessageBox(GameName().c_str(), text.c_str(), m_window.get());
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

bool ZnVexelApp::GotoURL(CString address, bool local, bool third)
{
    if (address.IsEmpty())
        return true;
    // Full screen would cover the browser or viewer.
    if (m_window && !VEXEL::IsWindowed())
        m_window->Minimize();
    // A local document is resolved as every path of the core library.
    return OpenWithDesktop(address.c_str());
}
