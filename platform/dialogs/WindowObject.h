// Inside the framework: the state of every window (a dialog or a control)
// behind its HWND, and the operations the CWnd classes and the back ends
// share. Not for programs; they use CWnd and the WinUser.h functions.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/DialogUnits.h"
#include "platform/dialogs/DialogView.h"
#include "platform/dialogs/WinUser.h"

class CWnd;
class CDialog;

struct HWND__ {
    bool isDialog = false;
    DlgControlKind kind = DlgControlKind::Text;  // controls
    int id = -1;
    unsigned style = 0;  // CS_... for controls, DS_... for dialogs
    HWND__* parent = nullptr;  // the dialog of a control

    std::string text;
    bool shown = true;
    bool enabled = true;
    RECT rect;  // control: in the dialog's client area; dialog: the window in screen pixels

    int check = 0;
    int sliderMin = 0, sliderMax = 100, sliderPos = 0, sliderPage = 10;
    bool paintPending = false;  // a slider's custom-draw notification is due
    std::vector<std::string> items;
    int selection = -1;
    unsigned limit = 0;
    bool readOnly = false;
    int caret = -1;  // edit boxes: where typing goes, as a byte offset; -1 at the end
    int anchor = -1;  // edit boxes: the other end of the selection (byte offset); -1 none
    int dropHeight = 0;     // drop-downs: the open list's height in pixels (the template's)
    bool droppedDown = false;  // drop-downs: the list is open
    int dropSelection = -1;    // drop-downs: the selection when the list opened (Esc goes back to it)
    bool isDefault = false;
    bool isLink = false;  // a CHyperLink: drawn as a link

    // Pictures: the bitmap shown (0xRRGGBB, top row first).
    int pictureWidth = 0, pictureHeight = 0;
    std::vector<std::uint32_t> picture;

    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
    CWnd* owner = nullptr;                   // the bound object, not owned
    std::unique_ptr<CWnd> frameworkObject;   // made by CWnd::FromHandle

    // Dialogs only.
    CDialog* dialog = nullptr;
    unsigned templateId = 0;
    std::string font;  // the template's
    int pointSize = 8;
    DialogBaseUnits units;
    std::vector<std::unique_ptr<HWND__>> controls;  // in tab order
    std::map<UINT_PTR, UINT> timers;                // id -> period in ms
    HWND__* focus = nullptr;                        // the control that has (or last had) the focus
    int defId = IDOK;
    int result = -1;
    bool isMessageBox = false;
    // The wait cursor shows over this dialog: the program is busy since it
    // was turned on, and no dialog has been shown since.
    bool waitCursor = false;

    // What the back end keeps for this window; deleted with it.
    struct BackendData {
        virtual ~BackendData() = default;
    };
    std::unique_ptr<BackendData> backend;

    HWND__* Control(int controlId) const;  // null when there is none
    RECT ClientRect() const;               // dialogs: 0, 0, width, height
};

namespace zn_dialogs {

// Template id of message boxes (built in, never registered) and the id of
// their text.
inline constexpr unsigned kMessageBoxTemplate = 0xFFFF0001u;
inline constexpr int kMessageBoxText = 0xFFFF;

// An edit box's caret as an offset into its text (the end when unset or beyond it).
size_t CaretOf(const HWND__* edit);

// Whether a control can have the focus at all (texts, pictures and group
// boxes cannot) and whether Tab stops at it now.
bool CanTakeFocus(const HWND__* control);
bool IsTabStop(const HWND__* control);

// Creates a dialog's window and its controls from a template (centred on the
// screen); the caller binds it to `dialog`.
HWND CreateDialogWindow(const DialogTemplate& tpl, CDialog* dialog);
// Destroys the dialog window and its controls; bound objects lose their handle.
void DestroyDialogWindow(HWND dialog);

// The dialogs being shown modally, innermost last.
std::vector<HWND>& ModalStack();

// A state change the back end must show (text, visibility, geometry, ...).
void Changed(HWND window);

// The user's actions, as the back ends report them. Each behaves as the
// platform does for that action and goes through the window procedures.
void UserClick(HWND control);            // focus, then WM_LBUTTONUP (checks toggle, BN_CLICKED)
void UserFocus(HWND control);            // SetFocus as a click into it would
// Key down (with the character it makes, for TranslateMessage), key up; the
// modifiers held (ZN_SHIFT | ZN_CTRL | ZN_ALT) travel with the messages.
void UserKey(HWND target, int vk, DWORD character, bool system, unsigned modifiers);
void UserChoose(HWND control, int index);  // list/combo selection + SELCHANGE
void UserSlide(HWND control, int position);
void UserClose(HWND dialog);             // the close box
void UserReplaceText(HWND control, const std::string& text);  // selecting all, typing over
// Types UTF-8 text into `target`: one key per character (the key that types
// it on a US keyboard, or none), each character a code point in WM_CHAR.
void UserType(HWND target, const std::string& text);
// The mouse selected bytes [anchor, caret) of an edit box (caret -1: the end).
void UserSelect(HWND edit, int anchor, int caret);
// Text from the clipboard, pasted into an edit box as typing would put it
// (over the selection, within the limit, a single-line box up to the first
// line break). The back end answers ZnDialogBackend::RequestPaste with it.
void UserPaste(HWND edit, const std::string& text);
// A press on a slider's track at the position `clicked`: a page toward it.
void UserSliderTrack(HWND slider, int clicked);
// Opens or closes a drop-down's list (a click on it, or on an entry of it
// with UserChoose, which closes it).
void UserDropDown(HWND combo, bool open);

// The character a key makes on a US keyboard (0 for none).
DWORD KeyCharacter(int vk, bool shift);
// ... with these modifiers held (ZN_SHIFT | ZN_CTRL | ZN_ALT): with Ctrl a
// letter makes its control character (Ctrl+A 1 ... Ctrl+Z 26), other keys none.
DWORD KeyCharacterWith(int vk, unsigned modifiers);
// The virtual key (and whether Shift is needed) that types `ch`; 0 for none.
int KeyForCharacter(char ch, bool* shift);

// Whether a modifier was held when the key message being handled was made:
// VK_SHIFT, VK_CONTROL, VK_MENU.
bool ModifierDown(int vk);
// Key messages carry their character in the low 24 bits of MSG::lPrivate and
// the modifiers above.
inline constexpr DWORD kCharMask = 0xFFFFFF;
inline constexpr int kModifierShift = 24;

// Posts a WM_NULL so that a waiting loop looks at its state again.
void WakeLoop();
// Whether messages (or a quit) wait in the queue for a loop to take them.
bool MessagesWaiting();

// A dialog has just been shown (runs the action ZnWhenNextDialogShown left).
void DialogShown(CDialog& dialog);

// The wait cursor over the dialogs shown now (on), or over none (off). A
// dialog shown later has the arrow: the program waits for the player again.
void ShowWaitCursor(bool on);

// A snapshot of a dialog for tests.
ZnDialogView ViewOf(HWND dialog);

// The radio group `radio` belongs to, in tab order.
std::vector<HWND__*> RadioGroup(HWND__* radio);

}  // namespace zn_dialogs
