// The game's window of the headless kernel: no window at all. The game loop
// runs its frames, the sprites are drawn into a recorder (no pixels), and the
// only events are the messages posted with PostVexelAppMessage. The Windows
// build uses it until the kernel draws there with Direct3D.
#include <deque>
#include <mutex>

#include "engine/render/VexelState.h"
#include "engine/render/VexelWindow.h"
#include "engine/render/ZnRenderTarget.h"

namespace {

std::mutex g_mutex;
std::deque<VexelEvent> g_posted;  // App events for the game loop
bool g_open = false;              // a window takes posted messages

class HeadlessWindow final : public VexelWindow {
public:
    explicit HeadlessWindow(const VexelWindowSettings& settings)
        : m_target(ZnRenderTarget::CreateRecorder(settings.width, settings.height))
    {
        VexelState::SetRendererName("headless");
        std::lock_guard<std::mutex> lock(g_mutex);
        g_open = true;
    }
    ~HeadlessWindow() override
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_open = false;
        g_posted.clear();
    }

    ZnRenderTarget& Target() override { return *m_target; }
    bool Windowed() const override { return true; }
    bool VSync() const override { return false; }
    bool RendererIs3D() const override { return false; }
    bool RemakeRenderer(std::string&) override { return true; }
    void BeginFrame() override {}
    bool PollEvent(VexelEvent& event) override
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_posted.empty())
            return false;
        event = std::move(g_posted.front());
        g_posted.pop_front();
        return true;
    }
    void Present() override {}
    void Minimize() override {}
    void MinimizeAndHide() override {}
    void ShowMinimized() override {}

private:
    std::unique_ptr<ZnRenderTarget> m_target;
};

}  // namespace

std::unique_ptr<VexelWindow> OpenVexelWindow(const VexelWindowSettings& settings, std::string&, std::string&)
{
    return std::make_unique<HeadlessWindow>(settings);
}

bool PostVexelAppMessage(unsigned message, long param)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_open)
        return false;
    VexelEvent event;
    event.kind = VexelEvent::Kind::App;
    event.message = message;
    event.param = param;
    g_posted.push_back(std::move(event));
    return true;
}

// Fatal reports go to standard error only (ZnVexelApp writes them there).
void ShowVexelMessageBox(const char*, const char*, VexelWindow*) {}

void FlushVexelInput() {}
