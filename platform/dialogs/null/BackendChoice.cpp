// The one place where the dialog back end is chosen, on a platform without a
// GUI back end (the browser, until dialogs are drawn in HTML there): always
// the headless one, which shows nothing: said once, unless ZN_DIALOG_BACKEND
// asks for headless (the tests).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dialogs/DialogBackend.h"
#include "platform/dialogs/headless/HeadlessBackend.h"

namespace {

std::unique_ptr<ZnDialogBackend> Choose()
{
    const char* asked = std::getenv("ZN_DIALOG_BACKEND");
    if (!asked || !*asked)
        std::fprintf(stderr, "dialogs: no dialog back end on this platform yet; dialogs are not shown\n");
    else if (std::string(asked) != "headless")
        std::fprintf(stderr, "dialogs: no back end \"%s\" here; dialogs are not shown\n", asked);
    return MakeHeadlessBackend();
}

}  // namespace

ZnDialogBackend& DialogBackend()
{
    // Kept until the program ends: windows and timers may still refer to it.
    static ZnDialogBackend* backend = Choose().release();
    return *backend;
}
