// Key capture on the inner dialog's edit box, as the keyboard settings
// dialog does it: while the box has the focus its window procedure is
// replaced and a loop of the dialog's own takes every key, those the dialog
// manager would otherwise use (Tab, Esc, Enter) too, and logs it.
#pragma once

#include <string>

#include "tests/platform/dialogs/TestDialogs.h"

class KeyLogDlg : public CDialog {
public:
    static constexpr UINT_PTR kGiveUp = 2;
    KeyLogDlg() : CDialog(kNestedTemplate) {}
    // Every key message the replaced procedure saw: "d25 " a key down of
    // virtual key 0x25, "c41 " the character 0x41.
    std::string log;
    int captures = 0;

protected:
    // The focus starts on Cancel; the dialog ends with -2 after 20 s.
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
    afx_msg void OnSetfocusCapture();
    // The capture loop has started (its first message not yet taken).
    virtual void CaptureStarted() {}
    DECLARE_MESSAGE_MAP()
};
