/*
 * Registers the application object with the module state current at its construction and runs the
 * message loop that yields the program's exit code.
 */
#include "platform/dialogs/CWinApp.h"

#include "platform/dialogs/ModuleState.h"
#include "platform/dialogs/WinUser.h"

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName), m_pModuleState(AfxGetModuleState())
{
    m_pModuleState->m_pCurrentWinApp = this;
}

CWinApp::~CWinApp()
{
    // Another object may have registered since; its entry must survive this one's end.
    if (m_pModuleState->m_pCurrentWinApp == this)
        m_pModuleState->m_pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run()
{
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (msg.message == WM_QUIT && msg.lPrivate == 0)
        m_exitCode = static_cast<int>(msg.wParam);
    return ExitInstance();
}

int CWinApp::ExitInstance() { return m_exitCode; }

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }
