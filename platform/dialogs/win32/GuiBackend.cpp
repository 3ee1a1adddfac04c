// The Win32 back end as the platform's dialog back end in real windows
// (GuiBackend.h): the desktop is always there to show dialogs on.
#include "platform/dialogs/GuiBackend.h"

#include "platform/dialogs/win32/Win32Backend.h"

const char* GuiBackendTitle() { return "Win32"; }

bool GuiBackendHasScreen(std::string*) { return true; }

std::unique_ptr<ZnDialogBackend> MakeGuiBackend(std::string* why) { return MakeWin32Backend(why); }
