// The FLTK back end: dialogs in real windows. Its header names no FLTK type.
#pragma once

#include <memory>
#include <string>

#include "platform/dialogs/DialogBackend.h"

// Null (with the reason in *why) when there is no display to open.
std::unique_ptr<ZnDialogBackend> MakeFltkBackend(std::string* why);
