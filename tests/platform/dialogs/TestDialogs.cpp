#include "tests/platform/dialogs/TestDialogs.h"

#include <map>

// The test program's own templates, in the program's module state.
static ZnResourceRegistration registerTestTemplates({&kForm, &kNested, &kMnemonics});

BEGIN_MESSAGE_MAP(FormDlg, CDialog)
    ON_BN_CLICKED(kOpenInner, &FormDlg::OnOpenInner)
    ON_NOTIFY(NM_CUSTOMDRAW, kVolume, &FormDlg::OnDrawVolume)
END_MESSAGE_MAP()

void FormDlg::OnOpenInner()
{
    InnerDlg inner;
    inner.name = name;
    innerResult = static_cast<int>(inner.DoModal());
    innerName = inner.name;
}

namespace {

// Each control's procedure while a MnemonicDlg runs: notes the focus, then
// hands on to the control's own procedure.
std::map<HWND, std::pair<WNDPROC, MnemonicDlg*>>& Watched()
{
    static std::map<HWND, std::pair<WNDPROC, MnemonicDlg*>> watched;
    return watched;
}

LRESULT NoteFocus(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto [own, dialog] = Watched()[hwnd];
    if (message == WM_SETFOCUS)
        dialog->focused.push_back(GetDlgCtrlID(hwnd));
    return CallWindowProc(own, hwnd, message, wParam, lParam);
}

}  // namespace

BOOL MnemonicDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    Watched().clear();
    for (int id : {kName, kSound, kAssign, kRestore, kDisabled, IDOK, IDCANCEL}) {
        HWND control = GetDlgItem(id)->m_hWnd;
        const auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtr(control, GWLP_WNDPROC));
        Watched()[control] = {own, this};
        SetWindowLongPtr(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NoteFocus));
    }
    return TRUE;
}
