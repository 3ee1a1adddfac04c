// The one place where the dialog back end is chosen: ZN_DIALOG_BACKEND
// ("headless", or the platform's GUI back end by the name its choice file
// gives it: "fltk", "win32"); without it the GUI back end when there is a
// screen to show dialogs on, else headless. A back end that cannot start
// falls back to headless and says why.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Backends.h"
#include "platform/dialogs/DialogBackend.h"
#include "platform/dialogs/GuiBackend.h"
#include "platform/dialogs/headless/HeadlessBackend.h"

namespace {

std::unique_ptr<ZnDialogBackend> Choose()
{
    const char* asked = std::getenv("ZN_DIALOG_BACKEND");
    std::string noScreen;
    const std::string gui = ZN_DIALOGS_GUI_NAME;
    const std::string want = asked && *asked ? asked : (GuiBackendHasScreen(&noScreen) ? gui : "headless");
    if (want == gui) {
        std::string why;
        if (auto backend = MakeGuiBackend(&why))
            return backend;
        std::fprintf(stderr, "dialogs: the %s back end cannot start (%s); dialogs are not shown\n", GuiBackendTitle(),
                     why.c_str());
    } else if (want != "headless") {
        std::fprintf(stderr, "dialogs: unknown ZN_DIALOG_BACKEND \"%s\"; dialogs are not shown\n", want.c_str());
    } else if (!asked || !*asked) {
        std::fprintf(stderr, "dialogs: no display (%s); dialogs are not shown\n", noScreen.c_str());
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
