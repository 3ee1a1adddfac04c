// A game as a player starts it: one global application object, run by the
// framework's entry point. It says "running" after its first frame and runs
// until it is ended (or $ZN_MAX_FRAMES). $ZN_PROBE_SIZE sets the screen size.
#include <cstdio>
#include <cstdlib>

#include "app/ZnGameApp.h"

class WindowProbe : public ZnGameApp {
public:
    WindowProbe() : ZnGameApp("Window Probe")
    {
        SetVersion("4.2.1");
        if (const char* size = std::getenv("ZN_PROBE_SIZE"))
            SetScreenSize(std::atoi(size), std::atoi(size));
        else
            SetScreenSize(160, 120);
    }
    void OnUpdate() override
    {
        ZnGameApp::OnUpdate();
        if (++m_frames == 1) {
            std::puts("running");
            std::fflush(stdout);
        }
    }

private:
    long m_frames = 0;
};

WindowProbe theGame;
