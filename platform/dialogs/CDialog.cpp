#include "platform/dialogs/CDialog.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "engine/core/Utf8Text.h"
#include "platform/dialogs/ControlKeys.h"
#include "platform/dialogs/Controls.h"
#include "platform/dialogs/DialogBackend.h"
#include "platform/dialogs/ModuleState.h"
#include "platform/dialogs/WindowObject.h"

namespace {

AfxModalEndHandler g_modalEnd = nullptr;  // AfxSetModalEndHandler

bool IsPushButton(const HWND__* w)
{
    return w && (w->kind == DlgControlKind::PushButton || w->kind == DlgControlKind::DefPushButton);
}

// The focus as the dialog manager gives it (Tab, a mnemonic, the first
// focus, GotoDlgCtrl): an edit box it lands on has its text selected, so
// that typing replaces it.
void DialogSetFocus(HWND control)
{
    if (!IsWindow(control))
        return;
    ::SetFocus(control);
    if (control->kind == DlgControlKind::Edit && ::GetFocus() == control) {
        zn_dialogs::SetEditSelection(control, 0, -1);
        zn_dialogs::Changed(control);
    }
}

// The focused control when it belongs to `dialog`, else null.
HWND FocusIn(HWND dialog)
{
    const HWND focus = GetFocus();
    return IsWindow(focus) && focus->parent == dialog ? focus : nullptr;
}

// Tab moves the focus to the next (Shift+Tab: previous) control that takes it.
void MoveFocus(HWND dialog, bool backwards)
{
    if (HWND next = zn_dialogs::NextTabStop(dialog, FocusIn(dialog), backwards))
        DialogSetFocus(next);
}

// The letter after a single "&" of a control's text, in lower case; 0 for none.
char Mnemonic(const std::string& text)
{
    // Stopping one short of the end ignores a trailing "&". In "Save && E&xit" the pair is skipped
    // and the result is 'x'.
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '&') {
            if (text[i + 1] != '&')
                return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
            ++i;  // "&&" is a plain "&"
        }
    return 0;
}

// Controls whose own text is the user's (edit, list and combo boxes) have no
// mnemonic and take the letters typed while they have the focus.
bool WantsCharacters(const HWND__* w)
{
    return w->kind == DlgControlKind::Edit || w->kind == DlgControlKind::ListBox || w->kind == DlgControlKind::ComboBox;
}

// The mnemonic `letter`: the next control after the focus, in tab order,
// that is shown and enabled and has it. A button is clicked (it takes the
// focus, as a click would); a label or group box gives the focus to the
// first control after it that Tab stops at. False when no control has it.
bool PressMnemonic(HWND dialog, WPARAM character)
{
    if (character >= 256)
        return false;
    const char letter = static_cast<char>(std::tolower(static_cast<int>(character)));
    auto& cs = dialog->controls;
    const size_t n = cs.size();
    // From the control after the focus; with no focus in the dialog, from the first.
    size_t at = n - 1;
    for (size_t i = 0; i < n; ++i)
        if (cs[i].get() == FocusIn(dialog))
            at = i;
    for (size_t step = 1; step <= n; ++step) {
        HWND__* c = cs[(at + step) % n].get();
        if (!c->shown || !c->enabled || WantsCharacters(c) || !letter || Mnemonic(c->text) != letter)
            continue;
        if (zn_dialogs::CanTakeFocus(c)) {
            zn_dialogs::UserClick(c);
            return true;
        }
        // A label or group box: the next control after it that Tab stops at.
        if (HWND next = zn_dialogs::NextTabStop(dialog, c, false))
            DialogSetFocus(next);
        return true;
    }
    return false;
}

// The dialog manager's keyboard handling: Tab, Enter, Esc, Space and the
// mnemonics (Alt with the letter, or the letter alone where the focused
// control takes no letters).
bool IsDialogMessage(HWND dialog, const MSG& msg)
{
    if (!IsWindow(msg.hwnd) || (msg.hwnd != dialog && msg.hwnd->parent != dialog))
        return false;
    const HWND target = msg.hwnd;
    // Alt+F4 closes the dialog as its close box does.
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4) {
        PostMessage(dialog, WM_CLOSE);
        return true;
    }
    // An open drop-down list takes the keys but Tab (Enter and Esc close it).
    if (target->kind == DlgControlKind::ComboBox && target->droppedDown && msg.message != WM_SYSCHAR &&
        msg.wParam != VK_TAB && msg.wParam != 9)
        return false;
    const bool wantsReturn = target->kind == DlgControlKind::Edit && (target->style & CS_MULTILINE) &&
                             (target->style & CS_WANTRETURN);
    if (msg.message == WM_SYSCHAR)
        return PressMnemonic(dialog, msg.wParam);
    if (msg.message == WM_CHAR) {
        if (msg.wParam == 9 || msg.wParam == 27 || (msg.wParam == 13 && !wantsReturn))
            return true;
        return msg.wParam > 32 && !WantsCharacters(target) && !zn_dialogs::ModifierDown(VK_CONTROL) &&
               PressMnemonic(dialog, msg.wParam);
    }
    if (msg.message != WM_KEYDOWN)
        return false;
    switch (msg.wParam) {
    case VK_TAB:
        MoveFocus(dialog, zn_dialogs::ModifierDown(VK_SHIFT));
        return true;
    case VK_RETURN: {
        if (wantsReturn)
            return false;
        const int id = IsPushButton(GetFocus()) && GetFocus()->parent == dialog ? GetFocus()->id : dialog->defId;
        HWND button = dialog->Control(id);
        if (button && (!button->enabled || !button->shown)) {
            MessageBeep(0);
            return true;
        }
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return true;
    }
    case VK_ESCAPE: {
        HWND cancel = dialog->Control(IDCANCEL);
        if (cancel && !cancel->enabled) {
            MessageBeep(0);
            return true;
        }
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // The arrows move within a radio group and check the button they reach.
        if (target->kind != DlgControlKind::RadioButton)
            return false;
        if (HWND next = zn_dialogs::RadioArrowTarget(target, msg.wParam == VK_RIGHT || msg.wParam == VK_DOWN)) {
            ::SetFocus(next);
            ::SendMessage(next, WM_LBUTTONUP, 0, 0);
        }
        return true;
    case VK_SPACE:
        switch (target->kind) {
        case DlgControlKind::PushButton:
        case DlgControlKind::DefPushButton:
        case DlgControlKind::CheckBox:
        case DlgControlKind::RadioButton:
            PostMessage(target, WM_LBUTTONUP);
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_pParentWnd(parent), m_templateId(templateId) {}

// The template is kept by pointer and must live until DoModal has used it. With null, DoModal
// looks up template id 0 instead.
CDialog::CDialog(const DialogTemplate* dialogTemplate, CWnd* parent)
    : m_pParentWnd(parent), m_templateId(dialogTemplate ? dialogTemplate->id : 0), m_template(dialogTemplate)
{
}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal()
{
    const DialogTemplate* tpl = m_template ? m_template : AfxFindTemplate(m_templateId);
    if (!tpl || IsWindow(m_hWnd))
        return -1;
    HWND dialog = zn_dialogs::CreateDialogWindow(*tpl, this);
    dialog->owner = this;
    dialog->isMessageBox = tpl->id == zn_dialogs::kMessageBoxTemplate;
    m_hWnd = dialog;
    m_ended = false;
    m_result = -1;
    auto& stack = zn_dialogs::ModalStack();
    stack.push_back(dialog);

    const LRESULT focusFirst = ::SendMessage(dialog, WM_INITDIALOG, 0, 0);
    if (focusFirst && IsWindow(dialog) && !m_ended)
        DialogSetFocus(zn_dialogs::NextTabStop(dialog, nullptr, false));
    bool shown = false;
    if (IsWindow(dialog) && !m_ended) {
        dialog->shown = true;
        shown = DialogBackend().ShowModal(dialog);
        if (!shown) {
            dialog->shown = false;
            m_ended = true;
            m_result = -1;
        } else {
            ::SendMessage(dialog, WM_SHOWWINDOW, TRUE, 0);
            // The player has a dialog to act on: the arrow, over it and
            // beneath it, whatever wait cursor the code that opened it keeps.
            zn_dialogs::ShowWaitCursor(false);
            zn_dialogs::DialogShown(*this);
        }
    }
    while (!m_ended && IsWindow(dialog)) {
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            if (!m_ended) {
                // A quit message: this dialog ends and the loops outside see it too.
                m_ended = true;
                m_result = -1;
                if (msg.lPrivate == 0)
                    PostQuitMessage(static_cast<int>(msg.wParam));
            }
            break;
        }
        if (!IsDialogMessage(dialog, msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    if (IsWindow(dialog)) {
        dialog->result = m_result;
        if (shown)
            DialogBackend().EndModal(dialog);
    }
    stack.erase(std::remove(stack.begin(), stack.end(), dialog), stack.end());
    zn_dialogs::DestroyDialogWindow(dialog);
    m_hWnd = nullptr;
    if (g_modalEnd)
        g_modalEnd();
    return m_result;
}

AfxModalEndHandler AfxSetModalEndHandler(AfxModalEndHandler handler)
{
    const AfxModalEndHandler before = g_modalEnd;
    g_modalEnd = handler;
    return before;
}

void CDialog::EndDialog(int result)
{
    m_ended = true;
    m_result = result;
    // An ended dialog is hidden at once, and the focus leaves it for the
    // dialog beneath: a loop that runs while one of its controls has the
    // focus (a key capture) ends with the dialog, not at the next input.
    if (IsWindow(m_hWnd)) {
        if (m_hWnd->shown) {
            m_hWnd->shown = false;
            zn_dialogs::Changed(m_hWnd);
        }
        // (Also when no window has it, as after its focused button was disabled.)
        const HWND focus = ::GetFocus();
        if (!IsWindow(focus) || focus == m_hWnd || focus->parent == m_hWnd) {
            const auto& stack = zn_dialogs::ModalStack();
            const auto at = std::find(stack.begin(), stack.end(), m_hWnd);
            const HWND below = at != stack.end() && at != stack.begin() ? *(at - 1) : nullptr;
            ::SetFocus(IsWindow(below) && IsWindow(below->focus) ? below->focus : nullptr);
        }
    }
    zn_dialogs::WakeLoop();
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    if (!IsWindow(m_hWnd))
        return FALSE;
    // There is no rollback: when an exchange fails, the variables handled before it already hold
    // their new values.
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.Failed() ? FALSE : TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control && IsWindow(control->m_hWnd))
        DialogSetFocus(control->m_hWnd);
}

void CDialog::NextDlgCtrl()
{
    if (IsWindow(m_hWnd))
        MoveFocus(m_hWnd, false);
}

void CDialog::SetDefID(UINT id)
{
    if (!IsWindow(m_hWnd))
        return;
    for (auto& c : m_hWnd->controls) {
        const bool def = c->id == static_cast<int>(id) && IsPushButton(c.get());
        if (c->isDefault != def) {
            c->isDefault = def;
            zn_dialogs::Changed(c.get());
        }
    }
    // The id is stored even when no push button carries it, and Enter then sends it as a command
    // all the same.
    m_hWnd->defId = static_cast<int>(id);
}

DWORD CDialog::GetDefID() const
{
    return IsWindow(m_hWnd) ? static_cast<DWORD>(m_hWnd->defId) : 0;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    // TRUE asks DoModal to focus the first tab stop. An override that sets the focus itself must
    // return FALSE, or its choice is replaced.
    return TRUE;
}

void CDialog::OnOK()
{
    // When validation fails the dialog stays open for the user to correct the entry.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

// No exchange takes place, so the dialog's variables keep the values they had.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The base class goes first, and a command it handles never reaches OnOK or OnCancel here.
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    if (HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}

// --- Data exchange.

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
{
}

HWND CDataExchange::PrepareCtrl(int id)
{
    // After the first failure every later control is refused, so the user gets one message rather
    // than one per field. A control id absent from the dialog also counts as a failure.
    if (m_failed)
        return nullptr;
    HWND control = m_pDlgWnd && IsWindow(m_pDlgWnd->m_hWnd) ? m_pDlgWnd->m_hWnd->Control(id) : nullptr;
    if (!control)
        Fail();
    m_lastControl = control;
    return control;
}

void CDataExchange::Fail() { m_failed = true; }

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = control->text.c_str();
    else
        ::SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str()));
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (!dx->m_bSaveAndValidate) {
        const std::string text = std::to_string(value);
        ::SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        return;
    }
    const char* begin = control->text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    // "42 " passes as 42 since trailing blanks were skipped, "42x" stops at the x, and an empty
    // text leaves end at begin. The INT32 limits matter where long has 64 bits: 3000000000 raises
    // no ERANGE there. A refused text leaves value unchanged.
    if (end == begin || (end && *end) || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
        AfxMessageBox("Please enter an integer.", MB_ICONEXCLAMATION);
        ::SetFocus(control);
        dx->Fail();
        return;
    }
    value = static_cast<int>(v);
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate) {
        value = control->check;
    } else if (control->check != value) {
        // Only the control is clamped: a value of 5 shows as state 2, and the variable becomes 2
        // at the next save.
        control->check = std::clamp(value, 0, 2);
        zn_dialogs::Changed(control);
    }
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    const std::vector<HWND__*> group = zn_dialogs::RadioGroup(control);
    if (dx->m_bSaveAndValidate) {
        // The value is a position within the group, not a control id: the second button checked
        // gives 1, and none checked gives -1. In the other direction, -1 or a number beyond the
        // group unchecks every button.
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->check) {
                value = static_cast<int>(i);
                break;
            }
        return;
    }
    for (size_t i = 0; i < group.size(); ++i) {
        const int want = static_cast<int>(i) == value ? 1 : 0;
        if (group[i]->check != want) {
            group[i]->check = want;
            zn_dialogs::Changed(group[i]);
        }
    }
}

void DDX_Slider(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = control->sliderPos;
    else
        static_cast<CSliderCtrl*>(CWnd::FromHandle(control))->SetPos(value);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // UpdateData runs this more than once in a dialog's life, so a control already attached is
    // left alone and not subclassed again.
    if (control.m_hWnd && IsWindow(control.m_hWnd))
        return;
    HWND window = dx->PrepareCtrl(id);
    if (window && dx->m_pDlgWnd)
        control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int count)
{
    HWND control = dx->LastControl();
    if (!control || dx->Failed())
        return;
    if (!dx->m_bSaveAndValidate) {
        control->limit = static_cast<unsigned>(std::max(count, 0));
        return;
    }
    if (zn_dialogs::CharacterCount(value.c_str()) > static_cast<size_t>(std::max(count, 0))) {
        CString message;
        message.Format("Enter no more than %d characters.", count);
        AfxMessageBox(message, MB_ICONEXCLAMATION);
        ::SetFocus(control);
        dx->Fail();
    }
}
