// ZnQuestionDlg: asks for one line of text, at most 40 characters
// (template 134), for the library's own dialogs.
//
//     ZnQuestionDlg ask(nullptr);
//     ask.m_prompt = "Enter New Player Name :";
//     if (ask.DoModal() == IDOK) use(ask.m_answer);  // may be empty
//
// "OK" reads the answer back; "Cancel", Esc and closing leave it as it was.
// The caption replaces the template's empty title only when it is set. The
// mouse cursor is visible while the dialog is open.
#pragma once

#include "platform/dialogs/CDialog.h"

class ZnQuestionDlg : public CDialog {
public:
    // `parent` may be null.
    explicit ZnQuestionDlg(CWnd* parent);

    CString m_caption;  // the window's caption when not empty
    CString m_answer;   // edited in control 1012; a proposal before DoModal
    CString m_prompt;   // shown in control 1013

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
