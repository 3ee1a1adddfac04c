/*
 * Edits key assignments held in two lists of the ZnKeyboardLayout: DefaultKeyDefs gives the action
 * names and the values to restore, KeyDefs the keys in force. Choosing an action shows its key and
 * enables the capture field. Focus in that field starts a nested message loop, during which
 * CaptureProc writes the pressed key as text; OnAssign turns that text back into a code and stores
 * it. The handlers that work on the layout return early when Layout gives null.
 */
#include "options/CAdvanced.h"

#include <string>

#include "app/ZnGameApp.h"
#include "engine/core/Utf8Text.h"
#include "engine/core/ZnMouse.h"
#include "options/KeyNames.h"
#include "options/ZnKeyboardLayout.h"
#include "platform/dialogs/CWinApp.h"
#include "platform/dialogs/ModuleState.h"
#include "resources/resource.h"

ZnGameApp* CAdvanced::s_app = nullptr;

namespace {

ZnKeyboardLayout* Layout(ZnGameApp* app)
{
    return app ? &ZnKeyboardLayout::Of(*app) : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CAdvanced, CDialog)
    ON_LBN_SELCHANGE(IDC_KEY_ACTIONS, &CAdvanced::OnSelchangeActions)
    ON_EN_SETFOCUS(IDC_KEY_CAPTURE, &CAdvanced::OnSetfocusCapture)
    ON_EN_UPDATE(IDC_KEY_CAPTURE, &CAdvanced::OnUpdateCapture)
    ON_BN_CLICKED(IDC_KEY_ASSIGN, &CAdvanced::OnAssign)
    ON_BN_CLICKED(IDC_KEY_RESTORE, &CAdvanced::OnRestoreDefaults)
END_MESSAGE_MAP()

CAdvanced::CAdvanced(CWnd* parent) : CDialog(IDD_KEYBOARD, parent)
{
    // Taken at every construction rather than once, so that a program that
    // replaces its application object (as tests do) is never left with a
    // pointer to a destroyed one.
    AFX_MANAGE_STATE(AfxGetAppModuleState());
    // AfxGetApp answers for the current module state, hence the switch above. The cast gives null
    // for an application that is not a ZnGameApp, and Layout passes that on.
    s_app = dynamic_cast<ZnGameApp*>(AfxGetApp());
}

void CAdvanced::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_KEY_ACTIONS, m_actions);
}

BOOL CAdvanced::OnInitDialog()
{
    // Must come first: m_actions has to be attached to its control before rows are added.
    CDialog::OnInitDialog();
    if (ZnKeyboardLayout* layout = Layout(s_app))
        for (POSITION pos = layout->DefaultKeyDefs.GetHeadPosition(); pos;)
            m_actions.AddString(layout->DefaultKeyDefs.GetNext(pos).name);
    return TRUE;
}

void CAdvanced::OnSelchangeActions()
{
    const int selected = m_actions.GetCurSel();
    ZnKeyboardLayout* layout = Layout(s_app);
    if (selected < 0 || !layout)
        return;
    CString text;
    m_actions.GetText(selected, text);
    // The row is looked up by its text, so the order of the list box need not match that of
    // KeyDefs.
    const ZnString action(text);
    // Every record of that name, not only the first: the last one shows.
    for (POSITION pos = layout->KeyDefs.GetHeadPosition(); pos;) {
        const KEYDEF* key = layout->KeyDefs.GetNext(pos);
        if (action.Compare(key->name) == 0)
            SetDlgItemText(IDC_KEY_CURRENT, KeyName(key->key));
    }
    if (CWnd* capture = GetDlgItem(IDC_KEY_CAPTURE)) {
        capture->EnableWindow(TRUE);
        capture->SetWindowText("");
    }
}

void CAdvanced::OnSetfocusCapture()
{
    CWnd* capture = GetDlgItem(IDC_KEY_CAPTURE);
    // The user-data slot doubles as the running flag. Installing the procedure twice would save
    // CaptureProc as its own predecessor, and passing a message on would then never end.
    if (!capture || GetWindowLongPtr(capture->m_hWnd, GWLP_USERDATA) != 0)
        return;  // capture already runs
    const HWND field = capture->m_hWnd;
    const LONG_PTR previous = SetWindowLongPtr(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CaptureProc));
    SetWindowLongPtr(field, GWLP_USERDATA, previous);

    // Keys go straight to the field, past the dialog's own keyboard handling.
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        // CaptureProc clears the slot when the field loses the focus; checking after each message
        // ends this loop right then.
        if (GetWindowLongPtr(field, GWLP_USERDATA) == 0)
            return;
    }
    // The program is quitting: hand the quit on to the loops around this one.
    PostQuitMessage(static_cast<int>(msg.wParam));
}

LRESULT CAdvanced::CaptureProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read before the switch, so that passOn still reaches the old procedure after WM_KILLFOCUS
    // has cleared the slot. It is null between the two calls that install the capture, when
    // DefWindowProc answers instead.
    const WNDPROC previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(field, GWLP_USERDATA));
    auto passOn = [&] {
        return previous ? CallWindowProc(previous, field, message, wParam, lParam)
                        : ::DefWindowProc(field, message, wParam, lParam);
    };
    switch (message) {
    case WM_KILLFOCUS:
        // Clearing the slot ends the loop in OnSetfocusCapture; putting the old procedure back
        // lets the next focus start a fresh capture.
        SetWindowLongPtr(field, GWLP_USERDATA, 0);
        if (previous)
            SetWindowLongPtr(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        return passOn();
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Keys with a name are written as that name and kept from the edit control. Others are
        // passed on, and those that produce a character arrive again as WM_CHAR through
        // TranslateMessage.
        if (const ZnNamedKey* key = FindNamedKey(ZnNamedKey::VirtualKey, static_cast<unsigned>(wParam))) {
            CWnd::FromHandle(field)->SetWindowText(key->name);
            return 0;
        }
        return passOn();
    case WM_CHAR: {
        // Exactly one key name in the field: the character replaces what was
        // there. Characters up to U+00FF stay one byte, as the field has
        // always shown them; those above are written whole, as UTF-8, for
        // KeyCode to read back.
        const ZnNamedKey* key = FindNamedKey(ZnNamedKey::Character, static_cast<unsigned>(wParam));
        std::string text;
        // A named character gives its name. Otherwise 0xE9 becomes the single byte E9, while 0x416
        // becomes the two UTF-8 bytes D0 96.
        if (key)
            text = key->name;
        else if (wParam <= 0xFF)
            text.assign(1, static_cast<char>(wParam));
        else
            AppendUtf8(text, static_cast<char32_t>(wParam));
        CWnd::FromHandle(field)->SetWindowText(text.c_str());
        // Not passed on, or the edit control would insert the character a second time.
        return 0;
    }
    default:
        return passOn();
    }
}

void CAdvanced::OnUpdateCapture()
{
    CString text;
    GetDlgItemText(IDC_KEY_CAPTURE, text);
    // An empty field has nothing to assign, so the button follows the text.
    if (CWnd* assign = GetDlgItem(IDC_KEY_ASSIGN))
        assign->EnableWindow(!text.IsEmpty());
}

void CAdvanced::OnAssign()
{
    ZnKeyboardLayout* layout = Layout(s_app);
    const int selected = m_actions.GetCurSel();
    if (!layout || selected < 0)
        return;
    CString action, captured;
    m_actions.GetText(selected, action);
    GetDlgItemText(IDC_KEY_CAPTURE, captured);
    const int code = KeyCode(captured);

    // The whole list is searched before anything is written, so a refused key leaves both the
    // stored layout and the records as they were.
    for (POSITION pos = layout->KeyDefs.GetHeadPosition(); pos;) {
        const KEYDEF* key = layout->KeyDefs.GetNext(pos);
        if (key->key == code) {
            MessageBox(KeyName(code) + " is used as the '" + key->name + "' key", "Error", MB_OK);
            ShowMouse(true);
            SetDlgItemText(IDC_KEY_CAPTURE, "");
            return;
        }
    }

    layout->Store(action, code);
    const ZnString name(action);
    for (POSITION pos = layout->KeyDefs.GetHeadPosition(); pos;) {
        // KeyDefs holds pointers, so the change lands in the record itself and not in a copy.
        KEYDEF* key = layout->KeyDefs.GetNext(pos);
        if (name.Compare(key->name) == 0) {
            key->key = code;
            break;
        }
    }
    SetDlgItemText(IDC_KEY_CURRENT, captured);
    SetDlgItemText(IDC_KEY_CAPTURE, "");
    if (CWnd* assign = GetDlgItem(IDC_KEY_ASSIGN))
        assign->EnableWindow(FALSE);
}

void CAdvanced::OnRestoreDefaults()
{
    ZnKeyboardLayout* layout = Layout(s_app);
    // The two lists are paired by position below, which makes sense only when they are equally
    // long.
    if (!layout || layout->DefaultKeyDefs.GetCount() != layout->KeyDefs.GetCount())
        return;
    POSITION def = layout->DefaultKeyDefs.GetHeadPosition();
    for (POSITION pos = layout->KeyDefs.GetHeadPosition(); pos && def;) {
        KEYDEF* key = layout->KeyDefs.GetNext(pos);
        const KEYDEF& original = layout->DefaultKeyDefs.GetNext(def);
        key->name = original.name;
        key->key = original.key;
        layout->Store(key->name, key->key);
    }
    // Shows the restored key of the selected action and empties the capture field; with nothing
    // selected it returns at once.
    OnSelchangeActions();
}
