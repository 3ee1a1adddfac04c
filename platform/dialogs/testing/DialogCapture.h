// What the framework offers tests of dialogs in real windows: the back end in
// use, reading a shown dialog's pixels, and running code right after the next
// dialog appears.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <string>

#include "platform/dialogs/DialogUnits.h"
#include "platform/dialogs/MfcExport.h"
#include "platform/dialogs/WinUser.h"

class CDialog;

// "headless", "fltk" or "win32".
ZNMFC_API const char* ZnDialogBackendName();
// The dialog base units of a template's font as the back end in use converts
// dialog units to pixels (the system's own conversion for Win32 dialogs).
ZNMFC_API DialogBaseUnits ZnDialogBaseUnits(const std::string& font, int pointSize);
// The dialog's client area as it is drawn now: width * height pixels
// 0xRRGGBB, top row first. False when the back end draws nothing (headless)
// or the dialog is not shown.
ZNMFC_API bool ZnCaptureDialog(HWND dialog, int* width, int* height, std::vector<std::uint32_t>* pixels);
// Runs `action` once, on the next dialog that is shown, right after it
// appeared and before its modal loop handles anything.
ZNMFC_API void ZnWhenNextDialogShown(std::function<void(CDialog&)> action);
