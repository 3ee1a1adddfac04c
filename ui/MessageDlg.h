// MessageDlg: a line of text with an OK button (template 136), for the
// library's own dialogs.
//
//     MessageDlg dlg("Cannot rename default player", nullptr);
//     dlg.DoModal();  // IDOK, or IDCANCEL when closed or on Esc
//
// The mouse cursor is visible while the dialog is open.
#pragma once

#include "platform/dialogs/CDialog.h"

class MessageDlg : public CDialog {
public:
    // `parent` may be null.
    MessageDlg(CString text, CWnd* parent);

    CString m_text;  // shown in control 1013

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
