// Windows, their procedures, the message queue, the focus and the default
// behaviour of each kind of control.
#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <set>

#include "engine/core/Utf8Text.h"
#include "platform/dialogs/CDIBStatic.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/ControlKeys.h"
#include "platform/dialogs/DialogBackend.h"
#include "platform/dialogs/ModuleState.h"
#include "platform/dialogs/WindowObject.h"
#include "platform/dialogs/headless/HeadlessDriver.h"

namespace {

// Forget takes a handle out of here, and IsWindow looks it up by pointer value without
// dereferencing it, so a handle kept after its window is gone can still be tested.
std::set<HWND> g_live;
// Owns the dialogs; a dialog's controls are owned by its own controls list, so dropping one entry
// frees the dialog and its controls together.
std::map<HWND, std::unique_ptr<HWND__>> g_dialogs;
std::deque<MSG> g_queue;
std::recursive_mutex g_queueLock;  // PostMessage may come from any thread
// Null while no window has the focus. A dialog also remembers the last of its controls that had
// it, in its focus member, so it can be given back later.
HWND g_focus = nullptr;
// Changes when a key message is taken off the queue, not when the key is pressed, so handlers see
// the modifiers that belong to the message they handle.
unsigned g_modifiers = 0;
// PostQuitMessage: WM_QUIT comes once the queue is otherwise empty.
bool g_quitPending = false;
int g_quitCode = 0;

// The caller holds g_queueLock. The flag is cleared here, so one PostQuitMessage gives one
// WM_QUIT; a caller that only peeks has to set the flag again.
bool TakeQuit(MSG* msg)
{
    if (!g_quitPending)
        return false;
    g_quitPending = false;
    *msg = MSG();
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(g_quitCode);
    return true;
}

LRESULT FrameworkWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The message is sent, not posted: the parent's handler has run by the time this returns. Callers
// therefore bring the control's own state up to date first.
void Notify(HWND control, WORD code)
{
    if (control->parent)
        SendMessage(control->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->id), code),
                    reinterpret_cast<LPARAM>(control));
}

// GetKeyState-like: the modifiers held when the key message now handled was made.
void NoteModifiers(const MSG& msg)
{
    // This range holds the key-down, key-up and character messages with their system forms; other
    // messages leave the modifiers as they were.
    if (msg.message >= WM_KEYDOWN && msg.message <= WM_SYSCHAR)
        g_modifiers = msg.lPrivate >> zn_dialogs::kModifierShift;
}

// For a message that must be handled before what is already queued, as a translated character must
// come before the key-up waiting behind its key-down.
void PostFront(const MSG& msg)
{
    std::lock_guard lock(g_queueLock);
    g_queue.push_front(msg);
}

}  // namespace

// Goes by the kind of control alone; whether it is shown or enabled is tested by the callers or by
// IsTabStop.
bool zn_dialogs::CanTakeFocus(const HWND__* w)
{
    switch (w->kind) {
    case DlgControlKind::GroupBox:
    case DlgControlKind::Text:
    case DlgControlKind::Picture:
        return false;
    default:
        return true;
    }
}

// The caret is a byte offset, and a negative one, or one past the text, counts as the end. With
// the text "abc", -1 and 7 both give 3, while 2 stays 2.
size_t zn_dialogs::CaretOf(const HWND__* edit)
{
    return edit->caret < 0 || static_cast<size_t>(edit->caret) > edit->text.size() ? edit->text.size()
                                                                                     : static_cast<size_t>(edit->caret);
}

bool zn_dialogs::IsTabStop(const HWND__* w)
{
    return w->shown && w->enabled && CanTakeFocus(w) && !(w->style & CS_NOTABSTOP);
}

namespace {

bool CrlfBefore(const std::string& text, size_t at)
{
    // The length test comes first because at is unsigned: at - 2 would wrap round for 0 or 1.
    return at >= 2 && text.compare(at - 2, 2, "\r\n") == 0;
}

bool CrlfAt(const std::string& text, size_t at)
{
    return at + 2 <= text.size() && text.compare(at, 2, "\r\n") == 0;
}

// Called once the new text is in place. The back end hears of it first, then the parent gets
// EN_UPDATE and EN_CHANGE in that order.
void EditChanged(HWND edit)
{
    zn_dialogs::Changed(edit);
    Notify(edit, EN_UPDATE);
    Notify(edit, EN_CHANGE);
}

// Bytes of the form 10xxxxxx follow a lead byte in UTF-8. In C3 A9, A9 & C0 is 80, a continuation,
// while C3 & C0 is C0, a lead byte.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The caret one character back or on: a line break "\r\n" is one step, and
// so is every UTF-8 character.
size_t PreviousCharacter(const std::string& text, size_t at)
{
    // For the bytes C3 A9 0D 0A, going back from 4 gives 2 in one step; from 2 it lands on A9, a
    // continuation, and goes on to 0.
    if (CrlfBefore(text, at))
        return at - 2;
    if (at > 0)
        --at;
    while (at > 0 && IsContinuation(text[at]))
        --at;
    return at;
}

size_t NextCharacter(const std::string& text, size_t at)
{
    if (CrlfAt(text, at))
        return at + 2;
    if (at < text.size())
        ++at;
    // Steps over the rest of a multi-byte character, so that the caret does not stop inside it and
    // a later cut cannot split it.
    while (at < text.size() && IsContinuation(text[at]))
        ++at;
    return at;
}

// Relies on EditSelection giving from no greater than to; when they are equal there is no
// selection and the result is empty.
std::string SelectedText(const HWND__* edit)
{
    size_t from = 0, to = 0;
    zn_dialogs::EditSelection(edit, &from, &to);
    return edit->text.substr(from, to - from);
}

// Puts `add` over the selection, or at the caret; false (and nothing
// changed) when the limit, counted in characters, leaves no room for it.
bool ReplaceSelection(HWND edit, const std::string& add)
{
    size_t from = 0, to = 0;
    zn_dialogs::EditSelection(edit, &from, &to);
    std::string& text = edit->text;
    // The characters that stay once the selection is gone. With a limit of 5 and two of five
    // characters selected, 3 are kept: adding two fits, adding three is refused. A limit of 0
    // means no limit.
    const size_t kept = zn_dialogs::CharacterCount(text) - zn_dialogs::CharacterCount(text.substr(from, to - from));
    if (edit->limit && kept + zn_dialogs::CharacterCount(add) > edit->limit)
        return false;
    // Nothing to remove and nothing to add: leaving here keeps the parent from getting an
    // EN_CHANGE for text that is the same.
    if (from == to && add.empty())
        return false;
    text.replace(from, to - from, add);
    // The caret goes behind the inserted bytes, and an anchor of -1 means that nothing is
    // selected.
    edit->caret = static_cast<int>(from + add.size());
    edit->anchor = -1;
    EditChanged(edit);
    return true;
}

void CopySelection(HWND edit)
{
    const std::string selected = SelectedText(edit);
    // Copying with nothing selected leaves the clipboard's content alone.
    if (!selected.empty())
        DialogBackend().CopyToClipboard(selected);
}

// The characters an edit box takes: code points, made UTF-8; Backspace;
// Enter in a multi-line box; and the control characters of Ctrl+A (select
// all), Ctrl+C (copy), Ctrl+X (cut) and Ctrl+V (paste).
void EditChar(HWND edit, DWORD ch)
{
    // Select all and copy are handled ahead of the read-only test further down, so they work in a
    // read-only box too; cut and paste test it themselves.
    switch (ch) {
    case 1:
        zn_dialogs::SetEditSelection(edit, 0, -1);
        zn_dialogs::Changed(edit);
        return;
    case 3:
        CopySelection(edit);
        return;
    case 24:
        if (!edit->readOnly) {
            CopySelection(edit);
            ReplaceSelection(edit, "");
        }
        return;
    case 22:
        // Only asks for the text. The back end hands it over through UserPaste, which tests
        // readOnly again and fits the text to the limit.
        if (!edit->readOnly)
            DialogBackend().RequestPaste(edit);
        return;
    default:
        break;
    }
    if (edit->readOnly)
        return;
    if (ch == 8) {
        size_t from = 0, to = 0;
        zn_dialogs::EditSelection(edit, &from, &to);
        // With nothing selected, Backspace selects the character before the caret by moving the
        // anchor there, and the common ReplaceSelection below then deletes it. At the start of the
        // text there is nothing to delete.
        if (from == to) {
            if (from == 0)
                return;
            edit->anchor = static_cast<int>(PreviousCharacter(edit->text, from));
        }
        ReplaceSelection(edit, "");
        return;
    }
    std::string add;
    if (ch == '\r' || ch == '\n') {
        // A single-line box drops Enter. In a multi-line box both '\r' and '\n' are stored as the
        // pair "\r\n", which the caret functions treat as one step.
        if (!(edit->style & CS_MULTILINE))
            return;
        add = "\r\n";
    } else if (ch >= 32 && ch != 127 && ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF)) {
        // The test above has kept out control characters, and also surrogates and values above
        // 10FFFF, which have no valid UTF-8 form.
        AppendUtf8(add, static_cast<char32_t>(ch));
    } else {
        return;
    }
    ReplaceSelection(edit, add);
}

// The caret keys, Delete and Insert, as an edit box handles them: with Shift
// the caret keys select; Shift+Delete cuts, Ctrl+Insert copies, Shift+Insert
// pastes.
void EditKey(HWND edit, WPARAM vk)
{
    // These are the modifiers of the key message being handled, noted when it left the queue.
    const bool shift = zn_dialogs::ModifierDown(VK_SHIFT);
    const std::string& text = edit->text;
    size_t from = 0, to = 0;
    zn_dialogs::EditSelection(edit, &from, &to);
    const size_t caret = zn_dialogs::CaretOf(edit);
    size_t at = caret;
    switch (vk) {
    case VK_LEFT:
        // Without Shift, a selection collapses to its near edge instead of the caret moving one
        // character: with 2 to 5 selected, Left goes to 2 and Right goes to 5. With Shift the step
        // starts from the caret.
        at = from != to && !shift ? from : PreviousCharacter(text, at);
        break;
    case VK_RIGHT:
        at = from != to && !shift ? to : NextCharacter(text, at);
        break;
    case VK_HOME:
        // Home and End work on the caret's line, not the whole text. In "ab\r\ncd", Home from 5
        // stops at 4, just after '\n', and End from 0 stops at 2, just before '\r'.
        while (at > 0 && text[at - 1] != '\n')
            --at;
        break;
    case VK_END:
        while (at < text.size() && text[at] != '\r')
            ++at;
        break;
    case VK_DELETE:
        if (edit->readOnly)
            return;
        // Shift+Delete with nothing selected copies nothing, and the ReplaceSelection below then
        // has nothing to do, so the text stays as it is.
        if (shift) {
            CopySelection(edit);
        } else if (from == to) {
            if (at >= text.size())
                return;
            // Selects the character after the caret, so that the same ReplaceSelection that
            // removes a selection removes it.
            edit->anchor = static_cast<int>(NextCharacter(text, at));
        }
        ReplaceSelection(edit, "");
        return;
    case VK_INSERT:
        // Copying needs no writable box, so readOnly is tested for the paste only.
        if (zn_dialogs::ModifierDown(VK_CONTROL))
            CopySelection(edit);
        else if (shift && !edit->readOnly)
            DialogBackend().RequestPaste(edit);
        return;
    default:
        return;
    }
    // With Shift the anchor stays where the selection began, or starts at the old caret: from
    // caret 3, Shift+Right passes anchor 3 and caret 4. Without Shift anchor and caret are the
    // same, which selects nothing.
    const int anchor = shift ? (edit->anchor < 0 ? static_cast<int>(caret) : edit->anchor) : static_cast<int>(at);
    zn_dialogs::SetEditSelection(edit, anchor, static_cast<int>(at));
    zn_dialogs::Changed(edit);
}

// Shared by the keyboard and clicks on the track. The move itself is sent, so the parent acts on
// it at once; the repaint and then the end of the tracking are posted and reach the parent from
// the message loop.
void SliderMoved(HWND slider, const zn_dialogs::SliderMove& move)
{
    slider->sliderPos = move.position;
    zn_dialogs::Changed(slider);
    if (!slider->parent)
        return;
    SendMessage(slider->parent, WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(move.code), static_cast<WORD>(move.position)),
                reinterpret_cast<LPARAM>(slider));
    // paintPending keeps one WM_PAINT at most waiting for a slider, however often it moves before
    // the loop gets to it.
    if (!slider->paintPending) {
        slider->paintPending = true;
        PostMessage(slider, WM_PAINT);
    }
    PostMessage(slider->parent, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
}

void ListChose(HWND list, int index)
{
    // Choosing the entry already chosen sends no notification. An index of -1 stands for no
    // choice.
    if (index == list->selection)
        return;
    list->selection = index;
    zn_dialogs::Changed(list);
    Notify(list, list->kind == DlgControlKind::ComboBox ? CBN_SELCHANGE : LBN_SELCHANGE);
}

void DropDown(HWND combo, bool open)
{
    if (combo->droppedDown == open)
        return;
    combo->droppedDown = open;
    // The choice is remembered on opening only, so that Esc can bring it back after the keys have
    // changed it.
    if (open)
        combo->dropSelection = combo->selection;
    zn_dialogs::Changed(combo);
}

// The keys of list boxes and drop-downs: the navigation keys choose; Alt+Down,
// Alt+Up and F4 open and close a drop-down's list; while it is open Enter
// closes it and Esc closes it with the choice it had when it opened.
bool ListKey(HWND list, WPARAM vk, bool system)
{
    const bool combo = list->kind == DlgControlKind::ComboBox;
    // Either arrow with Alt toggles the list: Alt+Down closes an open one and Alt+Up opens a
    // closed one. F4 does so only without Alt.
    if (combo && ((system && (vk == VK_DOWN || vk == VK_UP)) || (!system && vk == VK_F4))) {
        DropDown(list, !list->droppedDown);
        return true;
    }
    if (system)
        return false;
    // Has to come before the navigation below, as Enter and Esc have this meaning only while the
    // list is open.
    if (combo && list->droppedDown && (vk == VK_RETURN || vk == VK_ESCAPE)) {
        const int back = list->dropSelection;
        DropDown(list, false);
        // The items may have changed while the list was open, so the remembered index is tested
        // again; if it no longer fits, the current choice stays. ListChose tells the parent only
        // if the choice really goes back.
        if (vk == VK_ESCAPE && back >= -1 && back < static_cast<int>(list->items.size()))
            ListChose(list, back);
        return true;
    }
    // A drop-down's row count is worked out with the height of the screen, a list box's from the
    // control itself; ListKeySelection gets it along with the number of items.
    const int rows = combo ? zn_dialogs::DropDownRows(list, static_cast<int>(DialogBackend().Screen().bottom -
                                                                              DialogBackend().Screen().top))
                           : zn_dialogs::ListPageRows(list);
    const int to = zn_dialogs::ListKeySelection(static_cast<int>(vk), list->selection,
                                                static_cast<int>(list->items.size()), rows);
    if (to == list->selection)
        return false;
    ListChose(list, to);
    return true;
}

// Characters in lists: Space chooses the first entry of a list box with
// none chosen and opens a closed drop-down; others choose the next entry
// that starts with them.
void ListChar(HWND list, DWORD ch)
{
    if (ch == ' ') {
        if (list->kind == DlgControlKind::ComboBox && !list->droppedDown)
            DropDown(list, true);
        else if (list->kind == DlgControlKind::ListBox && list->selection < 0 && !list->items.empty())
            ListChose(list, 0);
        return;
    }
    // Space has returned above, and control characters and DEL are left out, so Enter, Tab or
    // Backspace arriving as characters do not change the choice.
    if (ch > ' ' && ch != 127 && !list->items.empty())
        ListChose(list, zn_dialogs::ListCharSelection(list, ch));
}

void ButtonUp(HWND button)
{
    // Tested again although UserClick has done so: the click was posted, and the control may have
    // been hidden or disabled before it was handled.
    if (!button->shown || !button->enabled)
        return;
    switch (button->kind) {
    case DlgControlKind::CheckBox:
        button->check = button->check ? 0 : 1;
        zn_dialogs::Changed(button);
        break;
    case DlgControlKind::RadioButton:
        // The clicked button goes on and the rest of its group off, and the back end hears only of
        // those that changed. A click on the button already on still ends in BN_CLICKED below.
        for (HWND__* r : zn_dialogs::RadioGroup(button)) {
            const int want = r == button ? 1 : 0;
            if (r->check != want) {
                r->check = want;
                zn_dialogs::Changed(r);
            }
        }
        break;
    case DlgControlKind::Text:
    case DlgControlKind::Picture:
        // Static controls tell the parent of a click only if their style asks for it, and with
        // STN_CLICKED; the return keeps them from BN_CLICKED.
        if (button->style & CS_NOTIFY)
            Notify(button, STN_CLICKED);
        return;
    case DlgControlKind::PushButton:
    case DlgControlKind::DefPushButton:
        break;
    default:
        return;
    }
    Notify(button, BN_CLICKED);
}

// The end of the chain for controls: messages come here when no owner object or replaced procedure
// has dealt with them.
LRESULT ControlDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        // A null pointer means empty text. Neither the limit nor readOnly is tested, as they bind
        // what the user enters, not what the program sets.
        hwnd->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        hwnd->caret = -1;
        hwnd->anchor = -1;
        zn_dialogs::Changed(hwnd);
        if (hwnd->kind == DlgControlKind::Edit) {
            Notify(hwnd, EN_UPDATE);
            Notify(hwnd, EN_CHANGE);
        }
        return TRUE;
    case WM_SETFOCUS:
        zn_dialogs::Changed(hwnd);
        if (hwnd->kind == DlgControlKind::Edit)
            Notify(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Leaving a drop-down closes its list and keeps the current choice, unlike Esc, which goes
        // back to the earlier one.
        if (hwnd->kind == DlgControlKind::ComboBox)
            DropDown(hwnd, false);
        zn_dialogs::Changed(hwnd);
        if (hwnd->kind == DlgControlKind::Edit)
            Notify(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_CHAR:
        if (hwnd->kind == DlgControlKind::Edit)
            EditChar(hwnd, static_cast<DWORD>(wParam));
        else if (hwnd->kind == DlgControlKind::ListBox || hwnd->kind == DlgControlKind::ComboBox)
            ListChar(hwnd, static_cast<DWORD>(wParam));
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const bool system = message == WM_SYSKEYDOWN;
        zn_dialogs::SliderMove move;
        if (hwnd->kind == DlgControlKind::Edit && !system)
            EditKey(hwnd, wParam);
        else if (hwnd->kind == DlgControlKind::ListBox || hwnd->kind == DlgControlKind::ComboBox)
            ListKey(hwnd, wParam, system);
        else if (hwnd->kind == DlgControlKind::Slider && !system &&
                 zn_dialogs::SliderKeyMove(hwnd, static_cast<int>(wParam), &move))
            SliderMoved(hwnd, move);
        return 0;
    }
    case WM_LBUTTONUP:
        ButtonUp(hwnd);
        return 0;
    case WM_PAINT:
        if (hwnd->kind == DlgControlKind::Slider && hwnd->paintPending) {
            // Cleared before the parent is told, so that a move of the slider made in its handler
            // can queue the next paint.
            hwnd->paintPending = false;
            // Lives on this stack frame, so the parent may use the pointer only while it handles
            // WM_NOTIFY.
            NMCUSTOMDRAW draw;
            draw.hdr.hwndFrom = hwnd;
            draw.hdr.idFrom = static_cast<UINT_PTR>(hwnd->id);
            draw.hdr.code = NM_CUSTOMDRAW;
            draw.dwDrawStage = CDDS_PREPAINT;
            draw.rc = hwnd->rect;
            if (hwnd->parent)
                SendMessage(hwnd->parent, WM_NOTIFY, static_cast<WPARAM>(hwnd->id), reinterpret_cast<LPARAM>(&draw));
        }
        return 0;
    default:
        return 0;
    }
}

LRESULT DialogDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        hwnd->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        zn_dialogs::Changed(hwnd);
        return TRUE;
    case WM_CLOSE: {
        // As the dialog manager does: the close box is the Cancel button,
        // unless that button is there and disabled.
        HWND cancel = hwnd->Control(IDCANCEL);
        if (cancel && !cancel->enabled)
            MessageBeep(0);
        else
            SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT FrameworkWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hwnd))
        return 0;
    // With an owner object attached, its WindowProc gets the message first; a window without one
    // goes straight to the default behaviour.
    if (hwnd->owner)
        return hwnd->owner->WindowProc(message, wParam, lParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Cuts the window off from the rest of the program but does not free it. Owner objects lose their
// handle, so they do not go on pointing at freed memory.
void Forget(HWND w)
{
    g_live.erase(w);
    if (g_focus == w)
        g_focus = nullptr;
    // Done before frameworkObject is reset: if both are the same object, w->owner is already null
    // when the object is destroyed.
    if (w->owner) {
        w->owner->m_hWnd = nullptr;
        w->owner = nullptr;
    }
    if (w->frameworkObject) {
        w->frameworkObject->m_hWnd = nullptr;
        w->frameworkObject.reset();
    }
}

}  // namespace

HWND__* HWND__::Control(int controlId) const
{
    // If several controls share an id, the first in the template's order is found.
    for (const auto& c : controls)
        if (c->id == controlId)
            return c.get();
    return nullptr;
}

RECT HWND__::ClientRect() const
{
    RECT r;
    if (isDialog) {
        // Takes off what CreateDialogWindow added around the template's size: a frame on both
        // sides, the caption on top and a frame below.
        r.right = rect.right - rect.left - 2 * kDialogFrame;
        r.bottom = rect.bottom - rect.top - kDialogCaption - kDialogFrame;
    } else {
        r.right = rect.right - rect.left;
        r.bottom = rect.bottom - rect.top;
    }
    // A window smaller than its frame and caption has an empty client area, not a negative one.
    r.right = std::max<LONG>(r.right, 0);
    r.bottom = std::max<LONG>(r.bottom, 0);
    return r;
}

// --- The platform API.

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    if (!IsWindow(hwnd))
        return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(hwnd->proc);
    case GWLP_USERDATA: return hwnd->userData;
    case GWLP_ID: return hwnd->id;
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    if (!IsWindow(hwnd))
        return 0;
    LONG_PTR old = 0;
    switch (index) {
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(hwnd->proc);
        // Zero puts the framework's procedure back, so proc is not left null; SendMessage and
        // DispatchMessage call it without a test. The old value is returned so that a replacement
        // can pass messages on through CallWindowProc.
        hwnd->proc = value ? reinterpret_cast<WNDPROC>(value) : &FrameworkWndProc;
        break;
    case GWLP_USERDATA:
        old = hwnd->userData;
        hwnd->userData = value;
        break;
    default:
        break;
    }
    return old;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc || !IsWindow(hwnd))
        return 0;
    return proc(hwnd, message, wParam, lParam);
}

// What a window does by itself. It does not go through hwnd->proc or the owner, so a handler can
// call it for its own window without getting the message again.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hwnd))
        return 0;
    return hwnd->isDialog ? DialogDefault(hwnd, message, wParam, lParam)
                          : ControlDefault(hwnd, message, wParam, lParam);
}

// Calls the window's current procedure directly, past the queue, so the message overtakes posted
// ones and leaves g_modifiers alone.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hwnd))
        return 0;
    return hwnd->proc(hwnd, message, wParam, lParam);
}

// The handle is not tested here: null is allowed, as WakeLoop uses it, and a window gone by the
// time its message comes up is caught in DispatchMessage.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    std::lock_guard lock(g_queueLock);
    g_queue.push_back(msg);
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    std::lock_guard lock(g_queueLock);
    // A second call before WM_QUIT is delivered replaces the exit code; it does not make a second
    // WM_QUIT.
    g_quitPending = true;
    g_quitCode = exitCode;
}

// The window and range arguments are ignored: the front of the queue is taken whatever it is.
// Without PM_REMOVE it stays there and the modifiers are not noted.
BOOL PeekMessage(LPMSG msg, HWND, UINT, UINT, UINT removeMsg)
{
    {
        std::lock_guard lock(g_queueLock);
        if (g_queue.empty()) {
            // Let the back end deliver what has already happened.
        } else {
            *msg = g_queue.front();
            if (removeMsg & PM_REMOVE) {
                g_queue.pop_front();
                NoteModifiers(*msg);
            }
            return TRUE;
        }
    }
    // Reached only with an empty queue, and with the lock released, so other threads can post
    // meanwhile. The queue is then looked at again for what the back end has put in.
    DialogBackend().PollInput();
    std::lock_guard lock(g_queueLock);
    if (g_queue.empty()) {
        if (!g_quitPending)
            return FALSE;
        MSG quit;
        TakeQuit(&quit);
        // TakeQuit has cleared the flag; a mere peek sets it again so that the WM_QUIT is still
        // there to be taken.
        g_quitPending = !(removeMsg & PM_REMOVE);
        *msg = quit;
        return TRUE;
    }
    *msg = g_queue.front();
    if (removeMsg & PM_REMOVE) {
        g_queue.pop_front();
        NoteModifiers(*msg);
    }
    return TRUE;
}

BOOL GetMessage(LPMSG msg, HWND, UINT, UINT)
{
    for (;;) {
        {
            std::lock_guard lock(g_queueLock);
            if (!g_queue.empty()) {
                *msg = g_queue.front();
                g_queue.pop_front();
                NoteModifiers(*msg);
                // A WM_QUIT that was posted like any other message ends the loop as well, the same
                // as one from PostQuitMessage.
                return msg->message != WM_QUIT;
            }
            if (TakeQuit(msg))
                return FALSE;
        }
        // Waits without the lock, as other threads need it to post. A true result promises no
        // message: the loop simply looks at the queue again.
        if (!DialogBackend().WaitForInput()) {
            // Nothing more can come for the innermost dialog: end this loop.
            *msg = MSG();
            msg->message = WM_QUIT;
            msg->wParam = static_cast<WPARAM>(-1);
            msg->lPrivate = 1;  // made here, not posted by anyone
            return FALSE;
        }
    }
}

BOOL TranslateMessage(const MSG* msg)
{
    // UserKey puts the character into the low bits of lPrivate. Key-ups, and keys that make no
    // character, give no character message.
    if (!msg || !(msg->lPrivate & zn_dialogs::kCharMask) || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    MSG ch;
    ch.hwnd = msg->hwnd;
    ch.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    ch.wParam = msg->lPrivate & zn_dialogs::kCharMask;
    // Keeps the modifier bits, so that taking the character off the queue notes the same modifiers
    // as its key-down.
    ch.lPrivate = msg->lPrivate & ~zn_dialogs::kCharMask;
    ch.lParam = msg->lParam;
    // Put in front because UserKey has already queued the key-up: for 'a' the order becomes
    // key-down, WM_CHAR with 0x61, key-up.
    PostFront(ch);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    // The window may have been destroyed since the message was taken off the queue. Messages
    // without a window, such as WakeLoop's, end here too.
    if (!msg || !IsWindow(msg->hwnd))
        return 0;
    if (msg->message == WM_TIMER && !msg->hwnd->timers.count(static_cast<UINT_PTR>(msg->wParam)))
        return 0;  // killed since it fired
    return msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

HWND GetFocus() { return g_focus; }

HWND SetFocus(HWND hwnd)
{
    // A handle that is no longer a window leaves the focus where it is; null is let through and
    // takes the focus away.
    if (hwnd && !IsWindow(hwnd))
        return g_focus;
    HWND old = g_focus;
    if (old == hwnd)
        return old;
    // Set before either message goes out, so that GetFocus already gives the new window inside the
    // WM_KILLFOCUS handler.
    g_focus = hwnd;
    if (hwnd && hwnd->parent)
        hwnd->parent->focus = hwnd;
    if (old)
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere or destroyed this window, which
    // clears g_focus; then it must not be told that it has the focus.
    if (hwnd && g_focus == hwnd)
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

BOOL IsWindow(HWND hwnd) { return hwnd && g_live.count(hwnd) ? TRUE : FALSE; }

int GetDlgCtrlID(HWND hwnd) { return IsWindow(hwnd) ? hwnd->id : 0; }

// The framework's own clipboard, for back ends without one.
namespace {
std::string g_clipboard;
}

void ZnDialogBackend::CopyToClipboard(const std::string& text) { g_clipboard = text; }

// Pastes at once, within the call, by the same way a back end with a clipboard of its own can use.
void ZnDialogBackend::RequestPaste(HWND edit) { zn_dialogs::UserPaste(edit, g_clipboard); }

BOOL MessageBeep(UINT type)
{
    DialogBackend().Beep(type);
    return TRUE;
}

// --- Inside the framework.

namespace zn_dialogs {

// The back is the innermost modal dialog, the one that gets the focus back when another is
// destroyed.
std::vector<HWND>& ModalStack()
{
    static std::vector<HWND> stack;
    return stack;
}

void Changed(HWND window)
{
    if (IsWindow(window))
        DialogBackend().Changed(window);
}

// Queues a message that does nothing, so that a GetMessage loop returns once and its caller can
// test its conditions again.
void WakeLoop() { PostMessage(nullptr, WM_NULL, 0, 0); }

void ShowWaitCursor(bool on)
{
    for (HWND d : ModalStack())
        if (IsWindow(d) && d->waitCursor != (on && d->shown)) {
            d->waitCursor = on && d->shown;
            Changed(d);
        }
}

bool MessagesWaiting()
{
    std::lock_guard lock(g_queueLock);
    // A pending quit counts as a message. The back end is not polled, so input it still holds does
    // not count.
    return !g_queue.empty() || g_quitPending;
}

// Builds the whole window hidden, with its controls in the template's order, which RadioGroup
// relies on. The caller gets a plain handle; the window stays owned by g_dialogs until
// DestroyDialogWindow.
HWND CreateDialogWindow(const DialogTemplate& tpl, CDialog* dialog)
{
    auto d = std::make_unique<HWND__>();
    d->isDialog = true;
    d->templateId = tpl.id;
    d->style = tpl.style;
    d->text = tpl.caption;
    d->font = tpl.font;
    d->pointSize = tpl.pointSize;
    d->units = DialogBackend().BaseUnits(tpl.font, tpl.pointSize);
    d->dialog = dialog;
    d->proc = &FrameworkWndProc;
    d->shown = false;

    const int w = DialogUnitsToPixelsX(d->units, tpl.cx) + 2 * kDialogFrame;
    const int h = DialogUnitsToPixelsY(d->units, tpl.cy) + kDialogCaption + kDialogFrame;
    const RECT screen = DialogBackend().Screen();
    // Centred: on a screen 1000 wide, a 400 wide dialog starts at 300. One wider than the screen
    // would get a negative offset, so it starts at the left edge, keeping its top left corner in
    // view.
    d->rect.left = screen.left + std::max<LONG>(0, (screen.right - screen.left - w) / 2);
    d->rect.top = screen.top + std::max<LONG>(0, (screen.bottom - screen.top - h) / 2);
    d->rect.right = d->rect.left + w;
    d->rect.bottom = d->rect.top + h;

    for (const DlgControl& c : tpl.controls) {
        auto w = std::make_unique<HWND__>();
        w->kind = c.kind;
        w->id = c.id;
        w->style = c.style;
        w->text = c.text;
        w->parent = d.get();
        w->proc = &FrameworkWndProc;
        w->shown = !(c.style & CS_HIDDEN);
        w->enabled = !(c.style & CS_DISABLED);
        w->readOnly = (c.style & CS_READONLY) != 0;
        w->rect = {c.x, c.y, c.x + c.cx, c.y + c.cy};
        MapDialogRect(d->units, &w->rect);
        if (c.kind == DlgControlKind::ComboBox) {  // the closed box; the template's height is the list's
            w->dropHeight = static_cast<int>(w->rect.bottom - w->rect.top);
            w->rect.bottom = w->rect.top + d->units.cy + 8;
        }
        if (c.kind == DlgControlKind::DefPushButton) {
            w->isDefault = true;
            // If a template has several default buttons, the last one gives defId.
            d->defId = c.id;
        }
        if (c.kind == DlgControlKind::Picture && c.bitmap) {
            // A bitmap that is not found or cannot be read leaves the control without a picture;
            // the dialog is created all the same.
            if (const DialogBitmap* bmp = AfxFindBitmap(c.bitmap)) {
                CDib dib;
                if (dib.LoadFromMemory(bmp->bmp.data(), bmp->bmp.size())) {
                    w->pictureWidth = dib.Width();
                    w->pictureHeight = dib.Height();
                    w->picture = dib.Pixels();
                }
            }
        }
        if (c.kind == DlgControlKind::Slider) {
            // Queues the first custom-draw request, which the parent gets once the message loop
            // runs, when the dialog is complete.
            w->paintPending = true;
            PostMessage(w.get(), WM_PAINT);
        }
        g_live.insert(w.get());
        // Moving the pointer into the list does not move the window itself, so the handle just put
        // into g_live stays valid.
        d->controls.push_back(std::move(w));
    }
    HWND raw = d.get();
    g_live.insert(raw);
    g_dialogs[raw] = std::move(d);
    return raw;
}

void DestroyDialogWindow(HWND dialog)
{
    auto it = g_dialogs.find(dialog);
    if (it == g_dialogs.end())
        return;
    // The back end is told while the dialog is still a live window, before Forget takes it out.
    for (const auto& [id, period] : dialog->timers)
        DialogBackend().TimerKilled(dialog, id);
    dialog->timers.clear();
    // Must be found out before Forget, which clears g_focus. No focus at all counts too, so the
    // dialog beneath still gets it back.
    const bool hadFocus = !g_focus || g_focus == dialog || g_focus->parent == dialog;
    for (auto& c : dialog->controls)
        Forget(c.get());
    Forget(dialog);
    {
        std::lock_guard lock(g_queueLock);
        // Runs after Forget, so that messages to the controls are recognised by their missing
        // handles. Left in the queue, they could reach a new window created at the same address.
        // Messages without a window stay.
        std::erase_if(g_queue, [dialog](const MSG& m) {
            return m.hwnd && (m.hwnd == dialog || (!g_live.count(m.hwnd)));
        });
    }
    std::unique_ptr<HWND__> gone = std::move(it->second);
    g_dialogs.erase(it);
    gone.reset();
    // The focus goes back to where it was in the dialog beneath.
    if (hadFocus && !ModalStack().empty()) {
        // Works only if the caller has taken the dialog off the stack already; otherwise the back
        // is the window just forgotten, IsWindow fails and no focus is set.
        HWND below = ModalStack().back();
        if (IsWindow(below) && IsWindow(below->focus))
            SetFocus(below->focus);
    }
}

std::vector<HWND__*> RadioGroup(HWND__* radio)
{
    std::vector<HWND__*> group;
    if (!radio || !radio->parent)
        return group;
    auto& cs = radio->parent->controls;
    size_t at = 0;
    while (at < cs.size() && cs[at].get() != radio)
        ++at;
    // With radio buttons A, B, C, D, E in a row and CS_GROUP on A and D, C goes back to A and the
    // group is A, B, C; E goes back to D and the group is D, E. A control of another kind also
    // ends a group.
    size_t first = at;
    while (first > 0 && !(cs[first]->style & CS_GROUP) && cs[first - 1]->kind == DlgControlKind::RadioButton)
        --first;
    for (size_t i = first; i < cs.size() && cs[i]->kind == DlgControlKind::RadioButton; ++i) {
        if (i > first && (cs[i]->style & CS_GROUP))
            break;
        group.push_back(cs[i].get());
    }
    return group;
}

void UserFocus(HWND control)
{
    if (!IsWindow(control) || !CanTakeFocus(control))
        return;
    SetFocus(control);
    // A click into an edit box puts the caret somewhere: what was selected no longer is.
    if (control->kind == DlgControlKind::Edit && control->anchor >= 0 && GetFocus() == control) {
        control->anchor = -1;
        Changed(control);
    }
}

void UserClick(HWND control)
{
    if (!IsWindow(control) || !control->shown || !control->enabled)
        return;
    // The focus changes at once while the click is queued, so handlers of the focus change run
    // before the click's. Text and pictures take no focus but still get the click.
    UserFocus(control);
    PostMessage(control, WM_LBUTTONUP);
}

void UserKey(HWND target, int vk, DWORD character, bool system, unsigned modifiers)
{
    if (!IsWindow(target))
        return;
    MSG down;
    down.hwnd = target;
    down.message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
    down.wParam = static_cast<WPARAM>(vk);
    down.lParam = 1;
    // The character and the modifiers share one field: TranslateMessage reads the low part,
    // NoteModifiers the part above the shift. The key-up carries modifiers only.
    down.lPrivate = (character & kCharMask) | (static_cast<DWORD>(modifiers) << kModifierShift);
    MSG up = down;
    up.message = system ? WM_SYSKEYUP : WM_KEYUP;
    up.lPrivate = static_cast<DWORD>(modifiers) << kModifierShift;
    up.lParam = static_cast<LPARAM>(0xC0000001u);
    // Both messages go in under one lock, so nothing posted by another thread comes between them.
    std::lock_guard lock(g_queueLock);
    g_queue.push_back(down);
    g_queue.push_back(up);
}

void UserChoose(HWND control, int index)
{
    if (!IsWindow(control) || !control->shown || !control->enabled)
        return;
    UserFocus(control);
    if (control->droppedDown)
        DropDown(control, false);
    // -1 clears the choice. An index out of range is dropped, though the control has already got
    // the focus and closed its list.
    if (index < -1 || index >= static_cast<int>(control->items.size()))
        return;
    // Unlike ListChose, this tells the parent even if the same entry is chosen again, and it posts
    // the message instead of sending it.
    control->selection = index;
    Changed(control);
    if (control->parent)
        PostMessage(control->parent, WM_COMMAND,
                    MAKEWPARAM(static_cast<WORD>(control->id),
                               control->kind == DlgControlKind::ComboBox ? CBN_SELCHANGE : LBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(control));
}

void UserSlide(HWND control, int position)
{
    if (!IsWindow(control) || !control->shown || !control->enabled)
        return;
    UserFocus(control);
    // std::clamp needs its upper bound not below the lower one, which the max ensures: a range of
    // 0 to 100 makes 100 of 130, and a range of 10 to 5 gives 10 for whatever is asked.
    control->sliderPos = std::clamp(position, control->sliderMin, std::max(control->sliderMin, control->sliderMax));
    Changed(control);
    if (!control->parent)
        return;
    // The three messages are queued in this order, so the parent sees the new position before the
    // end of the tracking.
    PostMessage(control->parent, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, static_cast<WORD>(control->sliderPos)),
                reinterpret_cast<LPARAM>(control));
    if (!control->paintPending) {
        control->paintPending = true;
        PostMessage(control, WM_PAINT);
    }
    PostMessage(control->parent, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(control));
}

void UserClose(HWND dialog)
{
    // Goes through WM_CLOSE, so a disabled Cancel button refuses this too.
    if (IsWindow(dialog))
        PostMessage(dialog, WM_CLOSE);
}

void UserReplaceText(HWND control, const std::string& text)
{
    if (!IsWindow(control) || !control->shown || !control->enabled)
        return;
    UserFocus(control);
    // The old text goes at once, with its own EN_CHANGE, while the new text is queued as keys:
    // until the loop has run, the control is empty or half filled.
    if (!control->readOnly && !control->text.empty())
        SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    UserType(control, text);
}

namespace {

// The character a byte that is no part of valid UTF-8 stands for, taken as
// Windows-1252 (the encoding of what older files hold).
DWORD Windows1252(unsigned char c)
{
    static const unsigned short k80[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    // Only 80 to 9F need the table; from A0 on the byte and the code point are the same, so E9
    // gives E9.
    return c >= 0x80 && c < 0xA0 ? k80[c - 0x80] : c;
}

}  // namespace

void UserType(HWND target, const std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        // The lead byte gives the length. Zero marks bytes that cannot begin a character: 80 to BF
        // continue one, C0 and C1 would be overlong, and F8 and above are not used.
        size_t n = c < 0x80 ? 1 : c >= 0xF8 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        // Keeps the payload bits of the lead byte. For C3 A9, n is 2 and C3 & 1F is 3; the loop
        // then makes (3 << 6) | 29, which is E9.
        DWORD cp = n <= 1 ? c : c & (0x7F >> n);
        for (size_t i = 1; i < n; ++i) {
            if (at + i >= text.size() || !IsContinuation(text[at + i])) {
                // A sequence that is cut short gives up its first byte only; the bytes after it
                // are looked at afresh.
                n = 0;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        }
        if (n == 0) {  // not UTF-8: one byte, one Windows-1252 character
            cp = Windows1252(c);
            n = 1;
        }
        bool shift = false;
        // Characters beyond ASCII have no key here: they travel with key code 0, and the character
        // in the message is what the edit box takes in.
        const int vk = c < 0x80 ? KeyForCharacter(static_cast<char>(c), &shift) : 0;
        UserKey(target, vk, cp, false, shift ? unsigned{ZN_SHIFT} : 0u);
        at += n;
    }
}

void UserSelect(HWND edit, int anchor, int caret)
{
    if (!IsWindow(edit) || edit->kind != DlgControlKind::Edit)
        return;
    // The text stays the same, so the back end is told but the parent gets no notification.
    SetEditSelection(edit, anchor, caret);
    Changed(edit);
}

void UserPaste(HWND edit, const std::string& text)
{
    if (!IsWindow(edit) || edit->kind != DlgControlKind::Edit || edit->readOnly || !edit->enabled)
        return;
    std::string add;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Lone '\r', lone '\n' and the pair "\r\n" each become one "\r\n", so pasted text holds
        // the same line breaks as typed text.
        if (c == '\r' || c == '\n') {
            if (!(edit->style & CS_MULTILINE))
                break;  // a single line takes what comes before the first line break
            add += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c != 0) {
            add += c;
        }
    }
    // What the limit leaves room for, in whole characters.
    size_t from = 0, to = 0;
    EditSelection(edit, &from, &to);
    if (edit->limit) {
        // With a limit of 5 and one of four characters selected, 3 are kept and there is room for
        // 2, so "xyz" is cut to "xy". Without the cut, ReplaceSelection would refuse the whole
        // paste.
        const size_t kept = CharacterCount(edit->text) - CharacterCount(edit->text.substr(from, to - from));
        const size_t room = edit->limit > kept ? edit->limit - kept : 0;
        size_t cut = 0;
        for (size_t n = 0; cut < add.size(); ++n) {
            if (n == room)
                break;
            // cut is an offset in bytes and n counts characters, so neither a UTF-8 character nor
            // a line break is split.
            cut = CrlfAt(add, cut) ? cut + 2 : NextCharacter(add, cut);
        }
        add.resize(cut);
    }
    ReplaceSelection(edit, add);
}

void UserSliderTrack(HWND slider, int clicked)
{
    if (!IsWindow(slider) || slider->kind != DlgControlKind::Slider || !slider->shown || !slider->enabled)
        return;
    UserFocus(slider);
    // From here on a click on the track goes the same way as a key: the move is sent, the repaint
    // and the end are posted.
    SliderMoved(slider, SliderTrackMove(slider, clicked));
}

void UserDropDown(HWND combo, bool open)
{
    if (!IsWindow(combo) || combo->kind != DlgControlKind::ComboBox || !combo->shown || !combo->enabled)
        return;
    UserFocus(combo);
    DropDown(combo, open);
}

DWORD KeyCharacterWith(int vk, unsigned modifiers)
{
    // Ctrl with a letter gives 1 to 26: Ctrl+C is 'C' - 'A' + 1 = 3, which EditChar takes as copy.
    // Ctrl with another key, or together with Alt, gives 0, and TranslateMessage then makes no
    // character.
    if (modifiers & ZN_CTRL)
        return !(modifiers & ZN_ALT) && vk >= 'A' && vk <= 'Z' ? static_cast<DWORD>(vk - 'A' + 1) : 0;
    return KeyCharacter(vk, (modifiers & ZN_SHIFT) != 0);
}

// Tells the state for the key message last taken off the queue, which may differ from what is held
// down right now. Keys other than these three count as not held.
bool ModifierDown(int vk)
{
    switch (vk) {
    case VK_SHIFT: return g_modifiers & ZN_SHIFT;
    case VK_CONTROL: return g_modifiers & ZN_CTRL;
    case VK_MENU: return g_modifiers & ZN_ALT;
    default: return false;
    }
}

}  // namespace zn_dialogs
