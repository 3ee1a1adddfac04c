/*
 * Moves the proposal and prompt into the controls on opening, and the answer back on OK.
 */
#include "ui/ZnQuestionDlg.h"

#include "resources/resource.h"
#include "ui/SmallDialogCursor.h"

ZnQuestionDlg::ZnQuestionDlg(CWnd* parent) : CDialog(IDD_QUESTION, parent) {}

void ZnQuestionDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_QUESTION_ANSWER, m_answer);
    // Has to follow the DDX_Text of the answer directly, since it applies to the control exchanged
    // last.
    DDV_MaxChars(dx, m_answer, QUESTION_ANSWER_LIMIT);
    DDX_Text(dx, IDC_QUESTION_PROMPT, m_prompt);
}

BOOL ZnQuestionDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which fills the controls from the members.
    CDialog::OnInitDialog();
    if (!m_caption.IsEmpty())
        SetWindowText(m_caption);
    return TRUE;  // the focus goes to the answer box, the first control
}

LRESULT ZnQuestionDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    ShowCursorForDialog();
    return CDialog::WindowProc(message, wParam, lParam);
}
