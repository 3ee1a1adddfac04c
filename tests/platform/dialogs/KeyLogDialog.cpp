/*
 * Focus on the edit box enters OnSetfocusCapture, which parks the box's own procedure in
 * GWLP_USERDATA, installs KeyLogProc in its place and pumps messages until that slot reads 0.
 * KeyLogProc appends each key to the box's text, so the text itself is the log, copied out once
 * the loop ends. Losing the focus is what clears the slot.
 */
#include "tests/platform/dialogs/KeyLogDialog.h"

namespace {

LRESULT KeyLogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_KILLFOCUS:
        // Zero tells the loop in OnSetfocusCapture to stop. `previous` was read before the switch,
        // so it can still be restored and called below.
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        return CallWindowProc(previous, hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR: {
        CString text;
        CWnd::FromHandle(hwnd)->GetWindowText(text);
        CString add;
        add.Format("%s%X ", message == WM_CHAR ? "c" : "d", static_cast<unsigned>(wParam));
        CWnd::FromHandle(hwnd)->SetWindowText(text + add);
        return 0;
    }
    default:
        return CallWindowProc(previous, hwnd, message, wParam, lParam);
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(KeyLogDlg, CDialog)
    ON_EN_SETFOCUS(kName, &KeyLogDlg::OnSetfocusCapture)
END_MESSAGE_MAP()

BOOL KeyLogDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(IDCANCEL));
    SetTimer(kGiveUp, 20000);
    return FALSE;
}

void KeyLogDlg::OnTimer(UINT_PTR id)
{
    if (id != kGiveUp)
        return;
    GotoDlgCtrl(GetDlgItem(IDCANCEL));  // ends a capture loop still running
    EndDialog(-2);
}

void KeyLogDlg::OnSetfocusCapture()
{
    ++captures;
    HWND field = GetDlgItem(kName)->m_hWnd;
    // Saved before the next line overwrites it: KeyLogProc looks it up for every message it gets.
    SetWindowLongPtr(field, GWLP_USERDATA, GetWindowLongPtr(field, GWLP_WNDPROC));
    SetWindowLongPtr(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeyLogProc));
    CaptureStarted();
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        if (GetWindowLongPtr(field, GWLP_USERDATA) == 0)
            break;
    }
    CString text;
    GetDlgItemText(kName, text);
    log = text.str();
}
