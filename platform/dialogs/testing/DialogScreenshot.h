// Test support for dialogs in real windows (FLTK back end, under a display):
// saving the current dialog as a PNG image.
#pragma once

#include <string>

class CDialog;

// Saves what the dialog's window shows now (client area) as a PNG file at
// `path`; false (with the reason in *error when given) when it cannot. Call it
// from a dialog's code while it is shown, e.g. from OnInitDialog's caller or
// a timer; the window is drawn first.
bool SaveDialogScreenshot(CDialog& dialog, const std::string& path, std::string* error = nullptr);

// Runs `dialog` modally, saves it as a PNG at `path` as soon as it is shown,
// and closes it with IDCANCEL. Returns DoModal's result (-1: not shown).
int ScreenshotDialog(CDialog& dialog, const std::string& path, std::string* error = nullptr);
