// Inside the framework: what a back end does to show dialogs. The framework
// keeps every window's state; a back end shows it, turns the user's actions
// into the framework's user actions (WindowObject.h) and wakes the message
// loop. The back end in use is chosen in BackendChoice.cpp. A back end that
// shows real windows builds on ZnEventLoopBackend (EventLoopBackend.h), which
// does the waiting for input and says what such a back end supplies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialogs/DialogUnits.h"
#include "platform/dialogs/WinUser.h"

class ZnDialogBackend {
public:
    virtual ~ZnDialogBackend() = default;
    virtual const char* Name() const = 0;

    // The screen's size in pixels (dialogs are centred on it).
    virtual RECT Screen() = 0;
    // The dialog base units of a template's font: by default the
    // framework's own measure (DialogUnits.h); a back end that shows the
    // system's dialogs answers as the system converts dialog units.
    virtual DialogBaseUnits BaseUnits(const std::string& font, int pointSize)
    {
        return DialogFontBaseUnits(font, pointSize);
    }
    // A dialog (built, initialised) starts its modal loop; false when it
    // cannot be shown (the dialog then ends with -1).
    virtual bool ShowModal(HWND dialog) = 0;
    // The dialog's modal loop ended (its window goes next).
    virtual void EndModal(HWND dialog) = 0;
    // A window's state changed.
    virtual void Changed(HWND window) = 0;
    // Waits until the user acts or a timer fires (the framework's queue then
    // holds messages, or state changed); false when nothing more can come for
    // the innermost dialog (it was ended).
    virtual bool WaitForInput() = 0;
    // Handles what is already there without waiting.
    virtual void PollInput() = 0;
    virtual void TimerSet(HWND window, UINT_PTR id, UINT elapse) = 0;
    virtual void TimerKilled(HWND window, UINT_PTR id) = 0;
    virtual void Beep(UINT type) = 0;
    // The wait cursor was turned on or off; which dialogs show it is each
    // dialog's waitCursor (a change of it comes as Changed).
    virtual void WaitCursor(bool on) = 0;
    // The clipboard (UTF-8 text): what an edit box copied or cut, and a
    // paste it asks for, answered now or later with zn_dialogs::UserPaste.
    // By default a clipboard of the framework's own, for this process.
    virtual void CopyToClipboard(const std::string& text);
    virtual void RequestPaste(HWND edit);
    // The dialog's client area as drawn now: width * height pixels 0xRRGGBB,
    // top row first; false when this back end draws nothing.
    virtual bool Capture(HWND dialog, int* width, int* height, std::vector<std::uint32_t>* pixels)
    {
        return false;
    }
};

// The back end in use (chosen once, on first use).
ZnDialogBackend& DialogBackend();
