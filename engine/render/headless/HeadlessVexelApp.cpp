// ZnVexelApp without a window: the game loop runs its frames at the frame rate,
// draws the registered sprites into a recorder (no pixels), and takes no
// input but the messages posted with PostAppMessage. The Windows build uses
// it until the kernel draws there with Direct3D.
#include "engine/render/ZnVexelApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/ZnFiles.h"
#include "engine/core/ZnShell.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/Vexel.h"
#include "engine/render/VexelState.h"
#include "engine/render/ZnRenderTarget.h"
#include "engine/sound/SoundBackend.h"

namespace {

// The whole text must be a decimal number: "120" gives 120, while "120x", an empty value or an
// unset variable gives `fallback`. Negative numbers are accepted.
long EnvNumber(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end && *end == '\0' ? value : fallback;
}

// OnWMApp messages posted from any thread, for the game loop.
std::mutex g_postedMutex;
// Guarded by g_postedMutex together with g_running, and emptied first in, first out by
// DispatchEvents.
std::deque<std::pair<unsigned, long>> g_posted;
bool g_running = false;  // a window is open: messages are taken

}  // namespace

// Its existence marks the app as initialised: without it Execute runs no frames and RenderTarget
// returns null.
struct ZnVexelApp::Window {
    std::unique_ptr<ZnRenderTarget> target;
};

ZnVexelApp::ZnVexelApp(const char* name) : ZnSoundEnabledApp(name) {}

ZnVexelApp::~ZnVexelApp() = default;

// A size that is not positive in both directions is ignored as a whole. Init passes the size to
// the recorder, so a later call does not resize one already made.
void ZnVexelApp::SetScreenSize(int width, int height)
{
    if (width > 0 && height > 0) {
        m_width = width;
        m_height = height;
    }
}

// 0, which negative rates also become, means no pacing: Execute then runs frames without sleeping.
void ZnVexelApp::SetFrameRate(int framesPerSecond) { m_frameRate = framesPerSecond < 0 ? 0 : framesPerSecond; }

// Frames count from 1, since Execute raises m_frames before it checks. A negative `frame` asks for
// the last one.
void ZnVexelApp::SaveFrameAsPng(const char* path, long frame)
{
    m_savePath = path ? path : "";
    m_saveFrame = frame;
}

ZnRenderTarget* ZnVexelApp::RenderTarget() const { return m_window ? m_window->target.get() : nullptr; }

int ZnVexelApp::Init()
{
    // A second call keeps the existing target and reports success.
    if (m_window)
        return 1;
    // The current switch is the starting value, so it is set back unchanged when IsOpen() is
    // false.
    DWORD auto3D = VEXEL::AutoEnable3DEnabled() ? 1 : 0;
    if (IsOpen())
        Get("AutoEnable3D", auto3D);
    VEXEL::AutoEnable3D(auto3D != 0);
    m_window = std::make_unique<Window>();
    m_window->target = ZnRenderTarget::CreateRecorder(m_width, m_height);
    VexelState::SetRendererName("headless");
    VEXEL::SetScreenSize(m_width, m_height);
    VexelState::SetWindowed(true);
    {
        std::lock_guard<std::mutex> lock(g_postedMutex);
        g_running = true;
    }
    // A negative limit means no limit. The environment wins over a limit set earlier, and
    // ZN_SAVE_FRAME below likewise replaces an earlier save request.
    m_maxFrames = EnvNumber("ZN_MAX_FRAMES", m_maxFrames);
    if (const char* save = std::getenv("ZN_SAVE_FRAME"); save && *save)
        SaveFrameAsPng(save, -1);
    return 1;
}

void ZnVexelApp::Uninit()
{
    {
        // Refusing new messages and dropping the old ones under one lock keeps a concurrent post
        // from slipping into the next Init.
        std::lock_guard<std::mutex> lock(g_postedMutex);
        g_running = false;
        g_posted.clear();
    }
    m_window.reset();
    VexelState::SetRendererName(nullptr);
    VexelState::SetWindowed(false);
    CloseSoundBackend();
}

// Can be called from any thread. It returns false before Init and after Uninit, and the message is
// then not queued.
bool ZnVexelApp::PostAppMessage(unsigned message, long param)
{
    std::lock_guard<std::mutex> lock(g_postedMutex);
    if (!g_running)
        return false;
    g_posted.emplace_back(message, param);
    return true;
}

void ZnVexelApp::DispatchEvents()
{
    for (;;) {
        std::pair<unsigned, long> message;
        {
            // The lock covers only taking the message, not OnWMApp: a handler that posts another
            // message would otherwise block on the mutex its own thread holds. Such a message is
            // still handled in this pass, unless the handler quits.
            std::lock_guard<std::mutex> lock(g_postedMutex);
            if (m_quit || g_posted.empty())
                return;
            message = g_posted.front();
            g_posted.pop_front();
        }
        OnWMApp(message.first, message.second);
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
        // Cleared whether or not the save worked, so one request gives at most one attempt and one
        // error line.
        m_savePath.Empty();
    }
}

int ZnVexelApp::Execute()
{
    if (!m_window)
        return m_exitCode;
    using Clock = std::chrono::steady_clock;
    m_quit = false;
    m_frames = 0;
    Clock::time_point next = Clock::now();
    while (!m_quit) {
        DispatchEvents();
        // A message handler that quits ends the loop before another frame is updated, drawn or
        // counted.
        if (m_quit)
            break;
        ZnRenderTarget& target = *m_window->target;
        OnUpdate();
        SpriteRegistry::AnimateAll();
        target.Clear(0xFF000000);
        SpriteRegistry::DrawAll(&target);
        OnRender(&target);
        target.Flush();
        ++m_frames;
        // Comes before the save so that m_quit already marks this frame as the last. A limit of 0
        // still runs one frame, because the count is 1 by now.
        if (m_maxFrames >= 0 && m_frames >= m_maxFrames)
            Quit(m_exitCode);
        SaveFrameIfAsked(m_quit);
        if (m_frameRate > 0 && !m_quit) {
            const auto period = std::chrono::nanoseconds(1000000000 / m_frameRate);
            // The deadline advances by whole periods, not from the time of waking, so late
            // wake-ups do not add up. At 60 frames a second a period is 16666666 ns, and the
            // schedule restarts once it is more than about 67 ms behind.
            next += period;
            const auto now = Clock::now();
            if (now < next)
                std::this_thread::sleep_until(next);
            else if (now - next > 4 * period)
                next = now;  // far behind: run on from now rather than race to catch up
        }
    }
    OnQuit(m_exitCode);
    return m_exitCode;
}

// Only sets the exit code and the flag. Called from OnUpdate, it lets the current frame finish
// drawing before Execute leaves the loop and calls OnQuit.
void ZnVexelApp::Quit(int exitCode)
{
    m_exitCode = exitCode;
    m_quit = true;
}

void ZnVexelApp::MinimizeAndHide() {}
void ZnVexelApp::ShowMinimized() {}
void ZnVexelApp::OnWMApp(unsigned message, long param) {}
void ZnVexelApp::OnAbort(ZnString& text) { ZnSoundEnabledApp::OnAbort(text); }  // standard error

// Relative names are placed under RootDir(); others are returned unchanged.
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
    if (!address.IsEmpty())
        OpenWithDesktop(address.c_str());  // a local document is resolved as every path of the core library
}

// Input arrives in no queue here.
void VEXEL::FlushInputQueue() {}
