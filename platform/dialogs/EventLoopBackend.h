// What the back ends that show dialogs in a toolkit's real windows (FLTK,
// Win32, and any other such as a browser's) have in common: the user's
// actions are gathered while the toolkit delivers its events and done once it
// has returned, and the framework's wait for input is built on that.
//
// Why: a handler may run a loop of its own (a nested dialog, a key capture),
// and such a loop must never run inside the toolkit's event delivery. So a
// widget's or window's handler only queues what the user did (Later); the
// actions run here, in order, outside the toolkit.
//
// A back end of this kind derives from ZnEventLoopBackend and supplies, besides
// the rest of ZnDialogBackend:
//   - WaitForEvents(seconds): waits until the toolkit has something (the user
//     acted, a timer fired, a window must be drawn) or `seconds` have passed,
//     and delivers all that came; it may return early without cause.
//   - PumpEvents(): delivers what the toolkit already has, without waiting.
//   - ApplyDialog(dialog), Apply(control): shows the framework's state of a
//     dialog (caption, rectangle, wait cursor; hidden once it has ended) or
//     of a control in the toolkit's window, after it changed.
// Its timers post WM_TIMER (PostMessage) when they fire, which ends the wait.
//
// The headless back end is not one: its test driver plays the user.
#pragma once

#include <functional>

#include "platform/dialogs/DialogBackend.h"

class ZnEventLoopBackend : public ZnDialogBackend {
public:
    // The longest one wait for events lasts, in seconds: the modal loop
    // looks again at least this often (a dialog ended by a message that
    // woke no event).
    static constexpr double kLongestWait = 0.25;

    // Waits for the toolkit (unless actions already wait), then does the
    // actions queued meanwhile; false once no dialog is up.
    bool WaitForInput() final;
    // Delivers what the toolkit has and does the actions it queued.
    void PollInput() final;
    // Shows the new state of a dialog or of a control.
    void Changed(HWND window) final;

protected:
    virtual void WaitForEvents(double seconds) = 0;
    virtual void PumpEvents() = 0;
    virtual void ApplyDialog(HWND dialog) = 0;
    virtual void Apply(HWND control) = 0;
};

namespace zn_dialogs {

// Queues one of the user's actions, done once the toolkit has returned (by
// the back end in use; main thread only).
void Later(std::function<void()> action);

}  // namespace zn_dialogs
