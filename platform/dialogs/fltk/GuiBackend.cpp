// The FLTK back end as the platform's dialog back end in real windows
// (GuiBackend.h): it shows dialogs on the X display DISPLAY names.
#include "platform/dialogs/GuiBackend.h"

#include <cstdlib>

#include "platform/dialogs/fltk/FltkBackend.h"

const char* GuiBackendTitle() { return "FLTK"; }

bool GuiBackendHasScreen(std::string* why)
{
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        return true;
    if (why)
        *why = "DISPLAY is not set";
    return false;
}

std::unique_ptr<ZnDialogBackend> MakeGuiBackend(std::string* why) { return MakeFltkBackend(why); }
