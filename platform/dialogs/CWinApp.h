// CWinApp: the framework's application object. Each module may have one: the
// program's (the game's global object) and a do-nothing one per library with
// a module state of its own (ModuleState.h). The constructor makes the object
// the application of the module state current at that moment.
//
// The framework's entry point (the static library znmain, which provides
// main) finds the program's application object, runs InitInstance and, when
// that succeeds, Run, else ExitInstance, and returns that result as the exit
// code.
#pragma once

#include "platform/dialogs/MfcExport.h"
#include "platform/system/WinTypes.h"

class AFX_MODULE_STATE;

class ZNMFC_API CWinApp {
public:
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // TRUE here. FALSE stops the program before Run (ExitInstance runs instead).
    virtual BOOL InitInstance();
    // The program's message loop: handles messages until WM_QUIT, then
    // returns ExitInstance().
    virtual int Run();
    // The exit code: here the code given to PostQuitMessage, else 0.
    virtual int ExitInstance();

    const char* m_pszAppName;  // not owned; the text given to the constructor

private:
    AFX_MODULE_STATE* m_pModuleState;  // the state this object is the application of
    int m_exitCode = 0;
};

// The application object of the current module state, or null.
ZNMFC_API CWinApp* AfxGetApp();
