// A modal message box of the dialog framework, for tests that include
// <windows.h> (whose declarations the framework's own headers stand in for).
#pragma once

// Shows `text` in a modal message box; true when it was answered with OK.
bool ShowModalBox(const char* text);
