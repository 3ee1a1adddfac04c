// znfx preview: the effect in a window. A click fires it where the mouse is,
// Space fires it in the middle, S stops everything, Esc ends. The file is read
// again (and checked) whenever it changes on disk.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/ZnRandom.h"
#include "particles/ZnParticleSystem.h"
#include "tools/znfx/ZnFxApp.h"
#include "tools/znfx/ZnFxCheck.h"

namespace {

// A file that is missing or cannot be queried gives min() instead of an exception, so its
// disappearance and its return both show up as a changed time.
std::filesystem::file_time_type ModifiedTime(const std::string& path)
{
    std::error_code error;
    auto time = std::filesystem::last_write_time(path, error);
    return error ? std::filesystem::file_time_type::min() : time;
}

class PreviewApp final : public ZnFxApp {
public:
    explicit PreviewApp(const ZnFxOptions& options) : m_options(options) {}

    void Reload()
    {
        // Taken before the file is read: a save that lands during loading then differs from
        // m_seen, and a later poll loads it again.
        m_seen = ModifiedTime(m_options.file);
        ZnFxCheckOptions check;
        // With the real shape count the checker can judge custom shape numbers instead of only
        // noting them.
        check.customShapes = static_cast<int>(m_options.shapes.size());
        std::fputs(FormatMessages(m_options.file, CheckEffectFile(m_options.file, check)).c_str(), stderr);
        m_system.reset();  // the old definition and its running effects go first
        std::string why;
        m_system = LoadEffectSystem(m_options, m_name, why);
        if (!m_system) {
            std::fprintf(stderr, "znfx: %s: %s (waiting for the next change)\n", m_options.file.c_str(), why.c_str());
            return;
        }
        std::fprintf(stderr, "znfx: loaded \"%s\"\n", m_name.c_str());
        Fire(Centre().first, Centre().second);
    }

    int Init() override
    {
        if (!ZnFxApp::Init())
            return 0;
        Reload();
        // A file that fails to load does not fail Init; the window stays open and polling goes on.
        return 1;
    }

    void Uninit() override
    {
        m_system.reset();
        ZnFxApp::Uninit();
    }

    void OnUpdate() override
    {
        if (m_system)
            m_system->UpdateEffects();
        // Looks at the disk on every 15th update (15, 30, 45...), not on each one. The count
        // advances even while no effect is loaded, so a corrected file is picked up.
        if (++m_frame % 15 == 0 && ModifiedTime(m_options.file) != m_seen)
            Reload();
    }

    void OnMouseButton(int button, bool down, int x, int y) override
    {
        if (button == 0 && down)
            Fire(x, y);
    }

    void OnChar(unsigned ch) override
    {
        if (ch == ' ')
            Fire(Centre().first, Centre().second);
        else if ((ch == 's' || ch == 'S') && m_system)
            m_system->StopAllEffects();
    }

private:
    std::pair<int, int> Centre() const
    {
        // Each axis falls back separately: x = -1 with width 640 gives 320, while x = 0 stays at
        // the edge.
        return {m_options.x >= 0 ? m_options.x : m_options.width / 2,
                m_options.y >= 0 ? m_options.y : m_options.height / 2};
    }

    void Fire(int x, int y)
    {
        // m_system is null after a failed load, so clicks and Space do nothing until a load
        // succeeds.
        if (m_system)
            m_system->DoEffect(m_name.c_str(), x, y);
    }

    ZnFxOptions m_options;
    std::unique_ptr<ZnParticleSystem> m_system;
    std::string m_name;
    std::filesystem::file_time_type m_seen;
    long m_frame = 0;
};

}  // namespace

int RunPreview(const ZnFxOptions& options)
{
    // A value already in the environment is kept, even an empty one.
    if (!std::getenv("ZN_WINDOWED"))
        setenv("ZN_WINDOWED", "1", 0);
    RandomSeed(options.seed);
    PreviewApp app(options);
    app.SetScreenSize(options.width, options.height);
    if (!app.Init()) {
        std::fprintf(stderr, "znfx: cannot open a window (is there a display?)\n");
        return 1;
    }
    app.Execute();
    app.Uninit();
    return 0;
}
