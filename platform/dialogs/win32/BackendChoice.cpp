// The one place where the dialog back end is chosen, on Windows:
// ZN_DIALOG_BACKEND ("win32" or "headless"); without it Win32. A back end
// that cannot start falls back to headless and says why.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dialogs/DialogBackend.h"
#include "platform/dialogs/headless/HeadlessBackend.h"
#include "platform/dialogs/win32/Win32Backend.h"

namespace {

std::unique_ptr<ZnDialogBackend> Choose()
{
    const char* asked = std::getenv("ZN_DIALOG_BACKEND");
    const std::string want = asked && *asked ? asked : "win32";
    if (want == "win32") {
        std::string why;
        if (auto win32 = MakeWin32Backend(&why))
            return win32;
        std::fprintf(stderr, "dialogs: the Win32 back end cannot start (%s); dialogs are not shown\n", why.c_str());
    } else if (want != "headless") {
        std::fprintf(stderr, "dialogs: unknown ZN_DIALOG_BACKEND \"%s\"; dialogs are not shown\n", want.c_str());
    }
    return MakeHeadlessBackend();
}

}  // namespace

ZnDialogBackend& DialogBackend()
{
    // Kept until the process ends: windows and timers may still refer to it.
    static ZnDialogBackend* backend = Choose().release();
    return *backend;
}
