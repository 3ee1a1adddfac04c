// CAdvanced: the keyboard settings dialog. The player picks an action,
// presses a key in the capture field and assigns it; every accepted key goes
// at once into the game's KEYDEF record and into the layout's INI section.
// A key that another action has is refused. "R&estore defaults" puts every
// action back on the key it had when the layout was handed over.
//
// While the capture field has the focus its window procedure is replaced and
// the dialog runs a message loop of its own, so that Tab, Enter and Esc reach
// the field as keys instead of moving the focus or closing the dialog.
#pragma once

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/Controls.h"

class ZnGameApp;

class CAdvanced : public CDialog {
public:
    explicit CAdvanced(CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg void OnSelchangeActions();
    afx_msg void OnSetfocusCapture();
    afx_msg void OnUpdateCapture();
    afx_msg void OnAssign();
    afx_msg void OnRestoreDefaults();

private:
    // The capture field's procedure while capture runs; the field's previous
    // procedure waits in its user-data slot, which is 0 once capture ended.
    static LRESULT CaptureProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam);

    CListBox m_actions;  // control 1007

    // The application whose layout all keyboard dialogs work on: the
    // program's application object, taken when a dialog is made.
    static ZnGameApp* s_app;

    DECLARE_MESSAGE_MAP()
};
