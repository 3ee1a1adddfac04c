// YesNoDlg: a yes/no question (template 137), for the library's own dialogs.
//
//     YesNoDlg ask(nullptr);
//     ask.m_caption = "Confirm clear history";
//     ask.m_text = "Are you sure you want to clear Anna's history?";
//     if (ask.DoModal() == IDOK) ...  // "Yes"; IDCANCEL for "No" and Esc
//
// The title bar shows the caption, also when it is empty. The mouse cursor is
// visible while the dialog is open.
#pragma once

#include "platform/dialogs/CDialog.h"

class YesNoDlg : public CDialog {
public:
    // `parent` may be null.
    explicit YesNoDlg(CWnd* parent);

    CString m_caption;  // the window's caption
    CString m_text;     // shown in control 1036

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    // "Yes" ends with IDOK without reading the controls back.
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
};
