// The program's entry point, as the framework provides it: the program
// defines one global application object; main finds it and runs it.
#include <cstdio>

#include "platform/dialogs/CWinApp.h"
#include "platform/dialogs/ModuleState.h"

int main()
{
    CWinApp* app = AfxGetAppModuleState()->m_pCurrentWinApp;
    if (!app) {
        std::fprintf(stderr, "no application object: the program must define one global CWinApp object\n");
        return 1;
    }
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}
