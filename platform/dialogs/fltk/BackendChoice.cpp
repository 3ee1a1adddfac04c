// The one place where the dialog back end is chosen: ZN_DIALOG_BACKEND
// ("headless" or "fltk"); without it FLTK when there is a display, else
// headless. A back end that cannot start falls back to headless and says why.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dialogs/DialogBackend.h"
#include "platform/dialogs/fltk/FltkBackend.h"
#include "platform/dialogs/headless/HeadlessBackend.h"

namespace {

std::unique_ptr<ZnDialogBackend> Choose()
{
    const char* asked = std::getenv("ZN_DIALOG_BACKEND");
    const char* display = std::getenv("DISPLAY");
    const bool hasDisplay = display && *display;
    std::string want = asked && *asked ? asked : (hasDisplay ? "fltk" : "headless");
    if (want == "fltk") {
        std::string why;
        if (auto fltk = MakeFltkBackend(&why))
            return fltk;
        std::fprintf(stderr, "dialogs: the FLTK back end cannot start (%s); dialogs are not shown\n", why.c_str());
    } else if (want != "headless") {
        std::fprintf(stderr, "dialogs: unknown ZN_DIALOG_BACKEND \"%s\"; dialogs are not shown\n", want.c_str());
    } else if (!asked || !*asked) {
        std::fprintf(stderr, "dialogs: no display (DISPLAY is not set); dialogs are not shown\n");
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
