// The platform's dialog back end in real windows: the one its choice file
// names (ZN_DIALOGS_GUI in cmake/platforms/<platform>.cmake, by which name
// ZN_DIALOG_BACKEND asks for it). Each such back end defines these;
// BackendChoice.cpp chooses between it and the headless one.
#pragma once

#include <memory>
#include <string>

#include "platform/dialogs/DialogBackend.h"

// Its name in messages ("FLTK").
const char* GuiBackendTitle();
// False, with the reason, when there is nothing to show dialogs on (no display).
bool GuiBackendHasScreen(std::string* why);
// The back end, or null with the reason it cannot start.
std::unique_ptr<ZnDialogBackend> MakeGuiBackend(std::string* why);
