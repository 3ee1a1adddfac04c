/*
 * Shows a fixed text through dialog data exchange.
 */
#include "ui/MessageDlg.h"

#include "resources/resource.h"
#include "ui/SmallDialogCursor.h"

MessageDlg::MessageDlg(CString text, CWnd* parent) : CDialog(IDD_MESSAGE, parent), m_text(text) {}

void MessageDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_MESSAGE_TEXT, m_text);
}

LRESULT MessageDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Runs at every message, so a cursor hidden while the dialog is open comes back with the next
    // one.
    ShowCursorForDialog();
    return CDialog::WindowProc(message, wParam, lParam);
}
