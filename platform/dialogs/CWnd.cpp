/*
 * Implements the window base class as operations on the window record behind m_hWnd, which holds
 * the text, rectangle, state and timers. FromHandle links a record to its C++ object, either one
 * bound by the program or one made on demand. Most setters edit the record and then call Changed
 * to report it, while text goes through a message. Incoming messages enter at WindowProc, which
 * tries the message map for commands and notifications before falling back to DefWindowProc. Wait
 * cursors share one nesting count, and message boxes are ordinary modal dialogs built here in
 * memory.
 */
#include "platform/dialogs/CWnd.h"

#include <algorithm>

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/CWinApp.h"
#include "platform/dialogs/Controls.h"
#include "platform/dialogs/DialogBackend.h"
#include "platform/dialogs/WindowObject.h"

namespace {

// The top-left corner of a window's client area in screen pixels.
POINT ClientOrigin(const HWND__* w)
{
    // A dialog's rectangle is in screen pixels and its client area starts inside the frame and
    // caption. A control's rectangle is relative to its parent, so the recursion adds offsets up
    // to the dialog: a control at left 20 in a dialog at left 100 gives 100 + kDialogFrame + 20.
    POINT p;
    if (w->isDialog) {
        p.x = w->rect.left + kDialogFrame;
        p.y = w->rect.top + kDialogCaption;
    } else {
        p = w->parent ? ClientOrigin(w->parent) : POINT();
        p.x += w->rect.left;
        p.y += w->rect.top;
    }
    return p;
}

// Picks the class by control kind, so that the object FromHandle hands out has that control's own
// methods. The last return covers a kind value outside the cases.
std::unique_ptr<CWnd> MakeFor(const HWND__* w)
{
    if (w->isDialog)
        return std::make_unique<CWnd>();
    switch (w->kind) {
    case DlgControlKind::PushButton:
    case DlgControlKind::DefPushButton:
    case DlgControlKind::CheckBox:
    case DlgControlKind::RadioButton:
    case DlgControlKind::GroupBox: return std::make_unique<CButton>();
    case DlgControlKind::Edit: return std::make_unique<CEdit>();
    case DlgControlKind::ComboBox: return std::make_unique<CComboBox>();
    case DlgControlKind::ListBox: return std::make_unique<CListBox>();
    case DlgControlKind::Slider: return std::make_unique<CSliderCtrl>();
    case DlgControlKind::Text:
    case DlgControlKind::Picture: return std::make_unique<CStatic>();
    }
    return std::make_unique<CWnd>();
}

// The number of waits begun and not yet ended, shared by CWaitCursor objects and
// Begin/EndWaitCursor.
int g_waitCursors = 0;

void WaitCursorOn()
{
    // Only the step from 0 to 1 tells the back end; ShowWaitCursor is repeated for nested waits as
    // well.
    if (g_waitCursors++ == 0)
        DialogBackend().WaitCursor(true);
    zn_dialogs::ShowWaitCursor(true);
}

void WaitCursorOff()
{
    // With two waits open, the first end only lowers the count to 1 and the second removes the
    // cursor. A surplus end is ignored, so the count cannot go below 0 and swallow a later begin.
    if (g_waitCursors > 0 && --g_waitCursors == 0) {
        zn_dialogs::ShowWaitCursor(false);
        DialogBackend().WaitCursor(false);
    }
}

}  // namespace

CWnd::CWnd() = default;

// The window may outlive this object, so its back pointer must go or FromHandle would return a
// dead object. The owner test leaves the window alone when another object has been bound to it
// since.
CWnd::~CWnd()
{
    if (IsWindow(m_hWnd) && m_hWnd->owner == this)
        m_hWnd->owner = nullptr;
}

// An object bound by the program comes first. Otherwise a framework object is made on the first
// call and kept in the window record, so later calls return the same pointer; the record owns it
// and callers must not delete it.
CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return nullptr;
    if (hwnd->owner)
        return hwnd->owner;
    if (!hwnd->frameworkObject) {
        hwnd->frameworkObject = MakeFor(hwnd);
        hwnd->frameworkObject->m_hWnd = hwnd;
        hwnd->frameworkObject->m_owned_by_framework = true;
    }
    return hwnd->frameworkObject.get();
}

// From here on FromHandle returns this object for the control. The record holds a plain pointer,
// which the destructor clears. On failure m_hWnd keeps its earlier value.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!parent || !IsWindow(parent->m_hWnd))
        return FALSE;
    HWND control = parent->m_hWnd->Control(static_cast<int>(id));
    if (!control)
        return FALSE;
    control->owner = this;
    m_hWnd = control;
    return TRUE;
}

CWnd* CWnd::GetDlgItem(int id) const
{
    return IsWindow(m_hWnd) ? FromHandle(m_hWnd->Control(id)) : nullptr;
}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

CWnd* CWnd::GetParent() const { return IsWindow(m_hWnd) ? FromHandle(m_hWnd->parent) : nullptr; }

void CWnd::SetDlgItemText(int id, const char* text)
{
    if (CWnd* c = GetDlgItem(id))
        c->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    // Emptied first, so a missing control yields an empty text and length 0.
    text.Empty();
    if (CWnd* c = GetDlgItem(id))
        c->GetWindowText(text);
    return text.GetLength();
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    if (auto* b = static_cast<CButton*>(GetDlgItem(id)))
        b->SetCheck(static_cast<int>(check));
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    CWnd* b = GetDlgItem(id);
    return b ? static_cast<UINT>(b->m_hWnd->check) : 0;
}

void CWnd::SetWindowText(const char* text)
{
    ::SendMessage(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

void CWnd::GetWindowText(CString& text) const
{
    text = IsWindow(m_hWnd) ? m_hWnd->text.c_str() : "";
}

int CWnd::GetWindowTextLength() const
{
    return IsWindow(m_hWnd) ? static_cast<int>(m_hWnd->text.size()) : 0;
}

BOOL CWnd::ShowWindow(int command)
{
    if (!IsWindow(m_hWnd))
        return FALSE;
    // The result is the earlier visibility, not success. Any command but SW_HIDE shows the window,
    // and Changed is called only when the state really flips.
    const BOOL was = m_hWnd->shown;
    m_hWnd->shown = command != SW_HIDE;
    if (was != m_hWnd->shown)
        zn_dialogs::Changed(m_hWnd);
    return was;
}

BOOL CWnd::IsWindowVisible() const
{
    if (!IsWindow(m_hWnd) || !m_hWnd->shown)
        return FALSE;
    // A control counts as visible only while its parent is shown too.
    return m_hWnd->parent ? m_hWnd->parent->shown : TRUE;
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    if (!IsWindow(m_hWnd))
        return FALSE;
    const BOOL wasDisabled = !m_hWnd->enabled;
    m_hWnd->enabled = enable != FALSE;
    // True exactly when the state flipped: it was disabled and is now enabled (1 == 1), or was
    // enabled and is now disabled (0 == 0).
    if (wasDisabled == m_hWnd->enabled)
        zn_dialogs::Changed(m_hWnd);
    // A disabled window cannot keep the focus: the keys go to its dialog
    // (Enter to the default button) until the focus goes elsewhere.
    if (!enable && ::GetFocus() == m_hWnd)
        ::SetFocus(nullptr);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return IsWindow(m_hWnd) && m_hWnd->enabled; }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

void CWnd::GetWindowRect(LPRECT rect) const
{
    if (!rect)
        return;
    *rect = RECT();
    // The rectangle is already zeroed here, so a caller without a window gets all zeros.
    if (!IsWindow(m_hWnd))
        return;
    if (m_hWnd->isDialog) {
        *rect = m_hWnd->rect;
        return;
    }
    // For a control, ClientOrigin is its own top-left corner on the screen; only the size is still
    // needed from its rectangle.
    const POINT o = ClientOrigin(m_hWnd);
    rect->left = o.x;
    rect->top = o.y;
    rect->right = o.x + (m_hWnd->rect.right - m_hWnd->rect.left);
    rect->bottom = o.y + (m_hWnd->rect.bottom - m_hWnd->rect.top);
}

void CWnd::GetClientRect(LPRECT rect) const
{
    if (rect)
        *rect = IsWindow(m_hWnd) ? m_hWnd->ClientRect() : RECT();
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    if (!IsWindow(m_hWnd))
        return;
    // For a control, x and y are relative to the parent's client area; for a dialog they are
    // screen pixels. A negative size becomes 0, so right is never less than left. `repaint` has no
    // influence: Changed is called either way.
    m_hWnd->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    zn_dialogs::Changed(m_hWnd);
}

void CWnd::MoveWindow(const RECT* rect, BOOL repaint)
{
    if (rect)
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags)
{
    if (!IsWindow(m_hWnd))
        return FALSE;
    // `r` refers to the live rectangle, so the parts to keep must be read from it before it is
    // overwritten. With SWP_NOSIZE, {10, 10, 60, 24} moved to (30, 40) becomes {30, 40, 80, 54}.
    // The first argument, the stacking position, is ignored.
    RECT& r = m_hWnd->rect;
    if (flags & SWP_NOMOVE) {
        x = r.left;
        y = r.top;
    }
    if (flags & SWP_NOSIZE) {
        cx = r.right - r.left;
        cy = r.bottom - r.top;
    }
    r = {x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
    if (flags & SWP_SHOWWINDOW)
        m_hWnd->shown = true;
    // Tested after SWP_SHOWWINDOW, so hiding wins when both flags are given.
    if (flags & SWP_HIDEWINDOW)
        m_hWnd->shown = false;
    zn_dialogs::Changed(m_hWnd);
    return TRUE;
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    if (!rect || !IsWindow(m_hWnd))
        return;
    // The origin is that of this window, so calling this on the dialog gives the coordinates its
    // controls' rectangles use. ClientToScreen adds the same origin back.
    const POINT o = ClientOrigin(m_hWnd);
    rect->left -= o.x;
    rect->right -= o.x;
    rect->top -= o.y;
    rect->bottom -= o.y;
}

void CWnd::ScreenToClient(POINT* point) const
{
    if (!point || !IsWindow(m_hWnd))
        return;
    const POINT o = ClientOrigin(m_hWnd);
    point->x -= o.x;
    point->y -= o.y;
}

void CWnd::ClientToScreen(LPRECT rect) const
{
    if (!rect || !IsWindow(m_hWnd))
        return;
    const POINT o = ClientOrigin(m_hWnd);
    rect->left += o.x;
    rect->right += o.x;
    rect->top += o.y;
    rect->bottom += o.y;
}

void CWnd::ClientToScreen(POINT* point) const
{
    if (!point || !IsWindow(m_hWnd))
        return;
    const POINT o = ClientOrigin(m_hWnd);
    point->x += o.x;
    point->y += o.y;
}

// Neither this nor UpdateWindow paints anything itself; both only report the window as changed.
void CWnd::Invalidate(BOOL) { zn_dialogs::Changed(m_hWnd); }

void CWnd::UpdateWindow() { zn_dialogs::Changed(m_hWnd); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void (*)(HWND, UINT, UINT_PTR, DWORD))
{
    if (!IsWindow(m_hWnd))
        return 0;
    // Setting an id again replaces its interval, and an interval of 0 is raised to 1. The callback
    // argument is unused: WM_TIMER is passed to OnTimer by WindowProc.
    m_hWnd->timers[id] = std::max<UINT>(elapse, 1);
    DialogBackend().TimerSet(m_hWnd, id, std::max<UINT>(elapse, 1));
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    // `erase` returns 0 for an id that is not set, so the back end hears only of timers that
    // existed.
    if (!IsWindow(m_hWnd) || !m_hWnd->timers.erase(id))
        return FALSE;
    DialogBackend().TimerKilled(m_hWnd, id);
    return TRUE;
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type)
{
    // A null caption becomes "Error" here, so AfxMessageBox falls back to the application name
    // only when it is called directly.
    return AfxMessageBox(text, type, caption ? caption : "Error");
}

void CWnd::BeginWaitCursor() { WaitCursorOn(); }

void CWnd::EndWaitCursor() { WaitCursorOff(); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A command or notification that no handler takes leaves the switch and gets the default
    // treatment. WM_TIMER always ends here, even when OnTimer is not overridden.
    switch (message) {
    case WM_COMMAND:
        if (OnCommand(wParam, lParam))
            return 0;
        break;
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result))
            return result;
        break;
    }
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    default:
        break;
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    // The low word is the control or command id and the high word the notification code:
    // 0x00010005 means id 5, code 1.
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Walks from the most derived class's map to the base maps, so a derived handler hides a base
    // one for the same id and code. The first match ends the search; the signature must match too,
    // because it tells which member pointer of the entry is valid.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->nSig != AfxSig_end; ++e)
            if (e->nMessage == WM_COMMAND && e->nCode == code && e->nID == id && e->nSig == AfxSig_vv) {
                (this->*(e->pfn))();
                return TRUE;
            }
    return FALSE;
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    // The same walk as in OnCommand, but id and code come from the header and not from wParam. The
    // result is set to 0 before the call, so a handler that leaves it alone returns 0.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->nSig != AfxSig_end; ++e)
            if (e->nMessage == WM_NOTIFY && e->nCode == header->code && e->nID == header->idFrom &&
                e->nSig == AfxSig_vNMHDRpl) {
                *result = 0;
                (this->*(e->pfnNotify))(header, result);
                return TRUE;
            }
    return FALSE;
}

void CWnd::OnTimer(UINT_PTR) {}

const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    // The root of every map chain that reaches CWnd: the null base function stops the outer loop
    // of the walks, and the AfxSig_end entry stops the inner one.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, AfxSig_end, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

// Ties one wait to the object's lifetime, so that leaving the scope early, by a return for
// instance, still ends it.
CWaitCursor::CWaitCursor() { WaitCursorOn(); }

CWaitCursor::~CWaitCursor() { WaitCursorOff(); }

// --- Message boxes: a small built-in dialog, so that both back ends and the
// --- test driver treat them as every other dialog.

int AfxMessageBox(const char* text, UINT, const char* caption)
{
    // Blocks until the box is closed. The type argument is ignored: there is one OK button, and
    // IDOK is returned however the box was closed.
    std::string body = text ? text : "";
    std::string title;
    if (caption)
        title = caption;
    else if (CWinApp* app = AfxGetApp(); app && app->m_pszAppName)
        title = app->m_pszAppName;

    // Counts lines and the longest run of characters between line breaks; an empty text still
    // counts as one line.
    int lines = 1;
    size_t longest = 0, run = 0;
    for (char c : body) {
        if (c == '\n') {
            ++lines;
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
    }
    // Allows 4 units per character plus 8, within 100 to 320: 40 characters give 168, 10 give 100
    // and 100 give 320. Two lines make a height of 18, so the box is 62 high and the button spans
    // 40 to 54, below the text.
    const int textWidth = std::clamp(static_cast<int>(longest) * 4 + 8, 100, 320);
    const int textHeight = lines * 8 + 2;
    DialogTemplate box;
    box.id = zn_dialogs::kMessageBoxTemplate;
    box.caption = title;
    box.cx = textWidth + 24;
    box.cy = textHeight + 44;
    box.style = DS_CAPTION | DS_SYSMENU | DS_MODALFRAME;
    box.controls = {
        {IDOK, DlgControlKind::DefPushButton, "OK", (box.cx - 50) / 2, textHeight + 22, 50, 14, 0, 0},
        {zn_dialogs::kMessageBoxText, DlgControlKind::Text, body, 12, 12, textWidth, textHeight, 0, 0},
    };
    // CDialog keeps only a pointer to the template, so `box` must outlive it; DoModal returns
    // before either goes out of scope.
    CDialog dialog(&box, nullptr);
    dialog.DoModal();
    return IDOK;
}
