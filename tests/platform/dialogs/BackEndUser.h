// The user of the dialog back-end suite (DialogBackEndTest.cpp): one body per
// back end, chosen by the build. The suite tells it, before a dialog runs,
// what to do in it; the body does that as that back end's user does: a
// script of the headless driver, or real clicks and keys on the display.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/DialogTemplate.h"

// One thing the user does: a click on a control, or key presses.
struct UserAction {
    enum Kind { Click, Keys } kind;
    int control = 0;   // Click
    std::string keys;  // Keys: key names as xdotool spells them ("Tab", "shift+a", "alt+F4", "BackSpace")
};

inline UserAction ClickOn(int control) { return {UserAction::Click, control, {}}; }
inline UserAction Press(std::string keys) { return {UserAction::Keys, 0, std::move(keys)}; }

class BackEndUser {
public:
    // The user of the back end this test program was built for.
    static std::unique_ptr<BackEndUser> Make();
    virtual ~BackEndUser() = default;

    // The name of that back end, as the framework reports it.
    virtual std::string BackEnd() const = 0;
    // Whether it draws what it shows (ZnCaptureDialog reads pixels).
    virtual bool Draws() const = 0;
    // The next dialog on template `t`, once it is up, gets `actions` in
    // order (the last should end it); with none, the user leaves it to
    // itself. Call before the dialog runs; several dialogs may be planned.
    virtual void Plan(const DialogTemplate& t, std::vector<UserAction> actions) = 0;
    // After the dialogs ran: waits until the user is done and says what
    // went wrong (empty when nothing did).
    virtual std::vector<std::string> Done() = 0;
};
