// The headless dialog back end's test driver: scripts the user for each modal
// dialog in turn and reads what the dialogs show.
//
// Scripts wait in a queue. When a dialog opens (after OnInitDialog), it takes
// the first waiting script meant for it: by template id or by caption. The
// script's steps run as the user's actions, one each time the dialog's
// message loop (or a loop of its own, such as a key capture) waits for
// input; a step that opens another dialog lets that dialog take the next
// script of its own. A script should end its dialog (Click(IDOK), Close(),
// End(code)); one that runs out ends it with -1 and is reported as a problem.
//
//     ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
//     user.Expect(IDD_QUESTION, ZnDialogScript().Type("Anna").Click(IDOK));
//     ZnQuestionDlg dlg(nullptr);
//     EXPECT_EQ(dlg.DoModal(), IDOK);
//     EXPECT_TRUE(user.Problems().empty());
//
// Actions on a control (Click, Focus, TypeInto, Check, Choose, Slide) and on
// the focused one (Type, Key) wait, as a user would, until that control is
// shown and enabled: meanwhile the dialog runs and its timers fire as their
// periods pass. Only when the control is still hidden or disabled after the
// action deadline (15 s; SetActionDeadline) is the action tried and
// reported as a problem; a control the dialog does not have fails at once.
// Outside such a wait (and LetRun) the dialog's timers fire only when a
// script says so (FireTimer).
//
// A dialog without a script is not shown: DoModal returns -1 and a problem
// is recorded. Message boxes without a script of their own are answered
// with OK and recorded (MessageBoxes()).
//
// Main thread only, like the dialogs.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/DialogView.h"
#include "platform/dialogs/MfcExport.h"
#include "platform/dialogs/WinUser.h"

class CDialog;

enum ZnKeyModifiers : unsigned {
    ZN_SHIFT = 1,
    ZN_CTRL = 2,
    ZN_ALT = 4,
};

class ZNMFC_API ZnDialogScript {
public:
    ZnDialogScript();
    ~ZnDialogScript();
    ZnDialogScript(const ZnDialogScript&);
    ZnDialogScript& operator=(const ZnDialogScript&);

    // A mouse click on control `id`: it gets the focus (buttons), then a check
    // box toggles, a radio button becomes the checked one of its group, and
    // the dialog gets the click (BN_CLICKED). Clicking a control that stays
    // hidden or disabled (see above) does nothing and is reported as a problem.
    ZnDialogScript& Click(int id);
    // Puts the focus on control `id` (as a click into an edit box would).
    ZnDialogScript& Focus(int id);
    // Presses keys (key down, the character it makes, key up) on the focused
    // control, one per character (UTF-8 code point) of `text`.
    ZnDialogScript& Type(const std::string& text);
    // Focus(id), removes the text (as selecting it all and typing over it
    // would), then Type(text).
    ZnDialogScript& TypeInto(int id, const std::string& text);
    // Presses one key (a virtual-key code) with modifiers: WM_KEYDOWN, or
    // WM_SYSKEYDOWN with ZN_ALT, to the focused control; the character it
    // makes on a US keyboard follows through TranslateMessage (WM_SYSCHAR
    // with ZN_ALT; with ZN_CTRL a letter's control character, Ctrl+A 1).
    ZnDialogScript& Key(int vk, unsigned modifiers = 0);
    // Sets a check box to `checked` (a click when it differs).
    ZnDialogScript& Check(int id, bool checked);
    // Chooses entry `index` of a list or combo box (LBN_/CBN_SELCHANGE).
    ZnDialogScript& Choose(int id, int index);
    ZnDialogScript& Choose(int id, const std::string& text);
    // Drags a slider to `position` (custom-draw notifications while it moves).
    ZnDialogScript& Slide(int id, int position);
    // A click on a slider's track where it shows `position`: a page toward it.
    ZnDialogScript& ClickTrack(int id, int position);
    // Lets the dialog's timer `id` fire once (a problem when it is not set).
    ZnDialogScript& FireTimer(UINT_PTR id);
    // The title bar's close box (IDCANCEL through OnCancel).
    ZnDialogScript& Close();
    // Ends the dialog with `code` as EndDialog would.
    ZnDialogScript& End(int code);
    // The user leaves the dialog to itself until it ends (its own code ends
    // it): meanwhile it runs and its timers fire as their periods pass. Still
    // up after the action deadline, it is ended as a script that ran out.
    ZnDialogScript& LetRun();
    // Looks at the dialog as it is at this point.
    ZnDialogScript& Inspect(std::function<void(const ZnDialogView&)> look);
    // Runs any code on the dialog at this point.
    ZnDialogScript& Do(std::function<void(CDialog&)> action);

    struct Step;
    const std::vector<std::shared_ptr<Step>>& Steps() const;

private:
    std::vector<std::shared_ptr<Step>> m_steps;
};

class ZNMFC_API ZnHeadlessDriver {
public:
    static ZnHeadlessDriver& Get();

    // Queues a script for the next dialog on template `templateId`.
    void Expect(unsigned templateId, ZnDialogScript script);
    // Queues a script for the next dialog (or message box) with this caption.
    void ExpectCaption(const std::string& caption, ZnDialogScript script);
    // Forgets waiting scripts and everything recorded; the action deadline
    // is the default again.
    void Reset();
    // How long an action waits for its control to be shown and enabled.
    void SetActionDeadline(std::chrono::milliseconds deadline);

    // Scripts still waiting.
    std::size_t Waiting() const;
    // What went wrong, in order: dialogs without a script, actions a user
    // could not do, scripts that ran out.
    std::vector<std::string> Problems() const;
    // Every dialog that closed, as it was when it closed, in closing order.
    std::vector<ZnDialogView> Closed() const;
    // Message boxes shown, as caption and text, in order.
    std::vector<std::pair<std::string, std::string>> MessageBoxes() const;
    // Beeps asked for (MessageBeep's argument), in order.
    std::vector<UINT> Beeps() const;
    // How often the wait cursor was turned on.
    int WaitCursors() const;

    struct Impl;
    Impl& impl() { return *m_impl; }

private:
    ZnHeadlessDriver();
    std::unique_ptr<Impl> m_impl;
};
