// The one place where the dialog back end is chosen, on Windows: headless
// until dialogs are shown in Win32 windows; ZN_DIALOG_BACKEND may only ask
// for it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dialogs/DialogBackend.h"
#include "platform/dialogs/headless/HeadlessBackend.h"

ZnDialogBackend& DialogBackend()
{
    // Kept until the process ends: windows and timers may still refer to it.
    static ZnDialogBackend* backend = [] {
        const char* asked = std::getenv("ZN_DIALOG_BACKEND");
        if (!asked || std::strcmp(asked, "headless") != 0)
            std::fprintf(stderr, "dialogs: this build shows no dialogs on Windows yet; dialogs are not shown\n");
        return MakeHeadlessBackend().release();
    }();
    return *backend;
}
