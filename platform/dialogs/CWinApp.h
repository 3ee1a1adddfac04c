// CWinApp: the framework's application object. A program has exactly one; the
// framework's entry point (libznmain) finds it, runs InitInstance and, when
// that succeeds, Run, and returns Run's result as the exit code.
#pragma once

#include "platform/dialogs/MfcExport.h"
#include "platform/win32/WinTypes.h"

class ZNMFC_API CWinApp {
public:
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // False stops the program before Run (ExitInstance still runs).
    virtual BOOL InitInstance();
    // The program's main loop; its result is the exit code.
    virtual int Run();
    virtual int ExitInstance();

    const char* m_pszAppName;  // not owned; the text given to the constructor
};

// The program's application object: the last one constructed and not yet
// destroyed, or null.
ZNMFC_API CWinApp* AfxGetApp();
