// What the framework offers tests of dialogs in real windows: the back end in
// use, reading a shown dialog's pixels, and running code right after the next
// dialog appears.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/dialogs/MfcExport.h"
#include "platform/dialogs/WinUser.h"

class CDialog;

// "headless", "fltk" or "win32".
ZNMFC_API const char* ZnDialogBackendName();
// The dialog's client area as it is drawn now: width * height pixels
// 0xRRGGBB, top row first. False when the back end draws nothing (headless)
// or the dialog is not shown.
ZNMFC_API bool ZnCaptureDialog(HWND dialog, int* width, int* height, std::vector<std::uint32_t>* pixels);
// Runs `action` once, on the next dialog that is shown, right after it
// appeared and before its modal loop handles anything.
ZNMFC_API void ZnWhenNextDialogShown(std::function<void(CDialog&)> action);
