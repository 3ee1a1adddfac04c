// What a Win32 dialog test asks the system itself, in the test's own words
// (the framework's HWND and the system's cannot meet in one file).
#pragma once

#include <string>

#include "tests/realuser/windows/UnixProgram.h"

struct RealWindow {
    bool found = false;
    std::string className;  // "Button", "Edit", ...
    std::string text;
    int left = 0, top = 0, right = 0, bottom = 0;  // screen pixels
};

// The real child window at a point of the screen.
RealWindow RealWindowAt(int x, int y);
// Gives X's focus to the window with this title and waits (up to 10 s) until
// it has it: xdotool, through a shell that leaves a file behind when done.
bool FocusRealWindow(const std::string& title);
