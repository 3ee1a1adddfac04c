// The real windows behind the dialog framework's, for the owner test (kept
// apart: the framework's window layer and <windows.h> do not mix).
#pragma once

// A real window, as an opaque value.
using NativeHandle = void*;

// The game's window of this title (UTF-8); null when there is none.
NativeHandle NativeGameWindow(const char* title);
// The owner of this thread's visible dialog; `found` says whether there is one.
NativeHandle NativeOwnerOfShownDialog(bool* found);
// The thread's active window, and making `window` it.
NativeHandle NativeActiveWindow();
void NativeActivate(NativeHandle window);
