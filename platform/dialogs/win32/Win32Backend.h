// The Win32 back end: dialogs in real Win32 windows. Its header names no
// Windows type.
#pragma once

#include <memory>
#include <string>

#include "platform/dialogs/DialogBackend.h"

// Null (with the reason in *why) when the system cannot show windows.
std::unique_ptr<ZnDialogBackend> MakeWin32Backend(std::string* why);
