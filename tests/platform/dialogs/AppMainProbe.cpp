// A program built on the framework's entry point: its global application
// object answers as ZN_PROBE asks ("fail": InitInstance fails).
#include <cstdlib>
#include <cstring>

#include "platform/dialogs/CWinApp.h"
#include "platform/dialogs/WinUser.h"

class ProbeApp : public CWinApp {
public:
    ProbeApp() : CWinApp("probe") {}
    BOOL InitInstance() override
    {
        const char* probe = std::getenv("ZN_PROBE");
        if (probe && std::strcmp(probe, "fail") == 0)
            return FALSE;
        PostQuitMessage(5);  // Run's loop ends with this code
        return TRUE;
    }
    int ExitInstance() override
    {
        const int code = CWinApp::ExitInstance();
        return code == 5 ? 5 : 3;
    }
};

ProbeApp theApp;
