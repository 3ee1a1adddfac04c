// A game as a player starts it: one global application object, run by the
// framework's entry point. It says "running" after its first frame and runs
// until it is ended (or $ZN_MAX_FRAMES). $ZN_PROBE_SIZE sets the screen size;
// with $ZN_PROBE_DIALOG it shows a message box after its first frame and says
// "dialog" when it does.
#include <cstdio>
#include <cstdlib>

#include "app/ZnGameApp.h"
#include "platform/dialogs/CWnd.h"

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
            if (std::getenv("ZN_PROBE_DIALOG")) {
                std::puts("dialog");
                std::fflush(stdout);
                AfxMessageBox("The display goes away under this question.");
            }
        }
    }

private:
    long m_frames = 0;
};

WindowProbe theGame;
