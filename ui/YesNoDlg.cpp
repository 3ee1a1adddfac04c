/*
 * Fills in caption and question as the dialog opens and reports the answer through DoModal's
 * result.
 */
#include "ui/YesNoDlg.h"

#include "resources/resource.h"
#include "ui/SmallDialogCursor.h"

YesNoDlg::YesNoDlg(CWnd* parent) : CDialog(IDD_YESNO, parent) {}

void YesNoDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_YESNO_TEXT, m_text);
}

BOOL YesNoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_caption);
    return TRUE;
}

void YesNoDlg::OnOK()
{
    // CDialog::OnOK would first call UpdateData(TRUE) and copy the control's text back into
    // m_text.
    EndDialog(IDOK);
}

LRESULT YesNoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    ShowCursorForDialog();
    return CDialog::WindowProc(message, wParam, lParam);
}
