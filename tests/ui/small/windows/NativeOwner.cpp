/*
 * Looks up the game's window, the calling thread's visible dialog with its owner, and the active
 * window through plain Win32 calls, and hands them out as opaque handles.
 */
#include <windows.h>

#include "tests/ui/small/windows/NativeOwner.h"

#include <string>

namespace {

BOOL CALLBACK TakeDialog(HWND window, LPARAM found)
{
    // Room for "#32770", the system's dialog class; a longer name arrives cut to 15 characters and
    // cannot match.
    wchar_t name[16];
    if (::IsWindowVisible(window) && ::GetClassNameW(window, name, 16) && std::wstring(name) == L"#32770")
        *reinterpret_cast<HWND*>(found) = window;
    // TRUE keeps the enumeration going, so the last match wins.
    return TRUE;
}

}  // namespace

NativeHandle NativeGameWindow(const char* title)
{
    wchar_t wide[256] = {};
    ::MultiByteToWideChar(CP_UTF8, 0, title, -1, wide, 255);
    return ::FindWindowW(L"ZnVexelWindow", wide);
}

NativeHandle NativeOwnerOfShownDialog(bool* found)
{
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), TakeDialog, reinterpret_cast<LPARAM>(&dialog));
    *found = dialog != nullptr;
    return dialog ? ::GetWindow(dialog, GW_OWNER) : nullptr;
}

NativeHandle NativeActiveWindow() { return ::GetActiveWindow(); }

void NativeActivate(NativeHandle window) { ::SetActiveWindow(static_cast<HWND>(window)); }
