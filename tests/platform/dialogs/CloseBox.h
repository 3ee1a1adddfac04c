// The title bar's close box of a real window, pressed as a window manager
// reports it (the test display has no window manager to draw one).
#pragma once

#include <string>

// Sends WM_DELETE_WINDOW to the newest window titled exactly `title` (a fixed
// text of the test, no shell characters); false when there is none.
bool PressCloseBox(const std::string& title);
