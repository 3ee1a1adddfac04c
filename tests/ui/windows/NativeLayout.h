// What a real Win32 dialog of this thread looks like on screen, for the DPI
// tests: its controls' rectangles and the room their texts need in their
// fonts, and the means to run this program again at another DPI.
#pragma once

#include <string>
#include <vector>

struct NativeControlFit {
    std::string kind;  // "push button", "check box", "text" ...
    std::string text;  // UTF-8
    int left = 0, top = 0, right = 0, bottom = 0;  // in the dialog's client area
    int neededWidth = 0, neededHeight = 0;         // the room the text needs; 0: not checked
    int roomWidth = 0, roomHeight = 0;             // the room the control gives it
};

struct NativeDialogLayout {
    bool found = false;
    int dpi = 0;  // the system's, as the dialog's device context has it
    int width = 0, height = 0;  // the client area
    std::vector<NativeControlFit> controls;
};

// The visible, enabled dialog of the calling thread (the one on top).
NativeDialogLayout NativeTopDialogLayout();

// Runs this program again with `arguments` and the environment variable
// `name`=`value`, the system's DPI set to `dpi` for that run (the current
// user's LogPixels, put back afterwards); its exit status, -1 when it could
// not run or took longer than `seconds`.
int RunSelfAtDpi(int dpi, const std::string& arguments, const std::string& name, const std::string& value,
                 int seconds);
