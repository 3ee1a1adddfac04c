// The one place where the dialog back end is chosen, in the browser: the
// headless one (dialogs over the canvas in HTML come later). A back end
// asked for by ZN_DIALOG_BACKEND that is not there is said once.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dialogs/DialogBackend.h"
#include "platform/dialogs/headless/HeadlessBackend.h"

namespace {

std::unique_ptr<ZnDialogBackend> Choose()
{
    const char* asked = std::getenv("ZN_DIALOG_BACKEND");
    if (asked && *asked && std::string(asked) != "headless")
        std::fprintf(stderr, "dialogs: no back end \"%s\" in the browser; dialogs are not shown\n", asked);
    return MakeHeadlessBackend();
}

}  // namespace

ZnDialogBackend& DialogBackend()
{
    // Kept until the program ends: windows and timers may still refer to it.
    static ZnDialogBackend* backend = Choose().release();
    return *backend;
}
