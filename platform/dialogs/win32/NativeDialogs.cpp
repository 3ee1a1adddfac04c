// The system's half of the Win32 back end: real dialogs and controls. The
// dialog comes from an in-memory template (so the system gives it the
// template's font and converts its dialog units); its controls are real
// BUTTON, STATIC, EDIT, COMBOBOX, LISTBOX and trackbar windows placed where
// the framework's state puts them. The keyboard is the system's: the message
// loop hands keys to the dialog manager (Tab, the arrows in a radio group,
// Enter, Esc, mnemonics) and the controls act on the rest as they always do
// (lists, drop-downs and sliders move, edit boxes edit, select, copy and
// paste); what they then report (a choice, a position, a text, the focus) is
// followed by the framework's state. What the controls show is set from that
// state. A control whose window procedure the program has replaced (a key
// capture) gets its keys through the framework instead.
#include "platform/system/win32/WindowsSdk.h"

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/Utf8Text.h"
#include "engine/core/win32/WideText.h"
#include "platform/dialogs/win32/NativeDialogs.h"

namespace zn_win32 {

struct NativeWindow {
    HWND hwnd = nullptr;
    Key key = nullptr;
    bool isDialog = false;
    NativeKind kind = NativeKind::Text;
    NativeWindow* dialog = nullptr;  // controls: their dialog
    WNDPROC original = nullptr;      // controls: the system's procedure
    NativeStyle style;               // controls: how they were made
    // Dialogs.
    NativeWindow* below = nullptr;  // disabled while this one is up
    std::vector<NativeWindow*> controls;
    HFONT linkFont = nullptr;
    bool waitCursor = false;
    // Controls: what they show now.
    bool applied = false;
    bool focusGiven = false;  // the framework's focus here has been given (or was the user's)
    unsigned reports = 0;     // what the user changed, counted (NativeEvents)
    NativeControlState state;
    std::vector<std::uint32_t> picture;
};

namespace {

NativeEvents* g_events = nullptr;
const wchar_t kProp[] = L"ZnNativeWindow";
// While the framework's state is being shown: the controls' notifications
// are our own doing, not the user's.
int g_applying = 0;
struct Applying {
    Applying() { ++g_applying; }
    ~Applying() { --g_applying; }
    Applying(const Applying&) = delete;
    Applying& operator=(const Applying&) = delete;
};
// The key (Enter or Esc) the dialog manager is handling now.
WPARAM g_dialogKey = 0;

// Null for a null handle and for windows without a record, such as those the system makes inside a
// combo box.
NativeWindow* Find(HWND hwnd) { return hwnd ? static_cast<NativeWindow*>(GetPropW(hwnd, kProp)) : nullptr; }

// --- Texts: the framework's are UTF-8; text of older files that is no valid
// --- UTF-8 is shown as Windows-1252, the encoding such text had (WideText.h).

std::wstring WindowText(HWND hwnd)
{
    std::wstring text(static_cast<std::size_t>(std::max(GetWindowTextLengthW(hwnd), 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(std::max(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

// Characters, as a player counts them: a surrogate pair is one.
std::size_t Characters(const std::wstring& text)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i, ++n)
        if (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            ++i;
    return n;
}

// A caret as an offset into the shown (UTF-16) text, and back.
int WideOffset(const std::string& text, std::size_t bytes)
{
    return static_cast<int>(WideFromUtf8(std::string_view(text).substr(0, std::min(bytes, text.size()))).size());
}

std::size_t ByteOffset(const std::string& text, int wide)
{
    std::size_t at = 0;
    for (int n = 0; at < text.size() && n < wide;)
        n += NextCodePoint(text, at) >= 0x10000 ? 2 : 1;  // a surrogate pair in UTF-16
    return at;
}

// --- Keys.

unsigned Modifiers()
{
    // GetKeyState returns a negative value while the key is down. It tells the state as of the
    // message being handled, so a modifier let go since then still counts for its key.
    return (GetKeyState(VK_SHIFT) < 0 ? kNativeShift : 0u) | (GetKeyState(VK_CONTROL) < 0 ? kNativeCtrl : 0u) |
           (GetKeyState(VK_MENU) < 0 ? kNativeAlt : 0u);
}

// A key message of a control whose keys go to the program: the key-down
// with the character TranslateMessage has just queued for it goes to the
// framework; key-ups and characters on their own are the framework's too (it
// makes them itself).
void KeyMessage(NativeWindow* w, UINT message, WPARAM wParam)
{
    // The event names the dialog even when a control got the message; which control has the native
    // focus is not passed on.
    NativeWindow* dialog = w->isDialog ? w : w->dialog;
    if (!g_events || !dialog)
        return;
    const unsigned modifiers = Modifiers();
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        unsigned character = 0;
        MSG next;
        if (PeekMessageW(&next, w->hwnd, WM_CHAR, WM_SYSDEADCHAR, PM_REMOVE) &&
            (next.message == WM_CHAR || next.message == WM_SYSCHAR))
            character = static_cast<unsigned>(next.wParam);
        // As on the other back end: no character with Ctrl, and only what
        // fits the framework's single-byte characters.
        if ((modifiers & kNativeCtrl) || character >= 256)
            character = 0;
        const int vk = static_cast<int>(wParam);
        const bool system = message == WM_SYSKEYDOWN || vk == VK_F10;
        g_events->KeyDown(dialog->key, vk, character, system, modifiers);
    } else if ((message == WM_CHAR || message == WM_SYSCHAR) && wParam >= 32 && wParam < 256 &&
               !(modifiers & (kNativeCtrl | kNativeAlt))) {
        // A character that no key-down took along goes on with key code 0. Control characters
        // below 32 and anything typed with Ctrl or Alt are left out.
        g_events->KeyDown(dialog->key, 0, static_cast<unsigned>(wParam), false, modifiers);
    }
}

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// --- Pictures: owner-drawn from the framework's pixels.

void DrawPicture(NativeWindow* c, const DRAWITEMSTRUCT& d)
{
    RECT r = d.rcItem;
    // Painted first, since the picture may be smaller than the control or missing altogether.
    FillRect(d.hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (c->style.sunken) {
        // BF_ADJUST shrinks `r` to the inside of the edge, as InflateRect does for the plain
        // border, so the picture is placed and clipped within the frame.
        DrawEdge(d.hDC, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    } else if (c->style.border) {
        FrameRect(d.hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&r, -1, -1);
    }
    const int w = c->state.pictureWidth, h = c->state.pictureHeight;
    // SetDIBitsToDevice reads w * h pixels whatever the buffer holds: a 32 by 32 picture needs
    // 1024 entries. With fewer, the frame stays empty.
    if (w <= 0 || h <= 0 || c->picture.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // top row first
    info.bmiHeader.biPlanes = 1;
    // A 32-bit BI_RGB pixel is the number 0x00RRGGBB, which is how the framework's pixels are
    // stored, so no conversion is needed.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // A width of 40 in a frame from 0 to 100 starts at 30. A width of 140 starts at -20, and the
    // clipping below cuts off both sides evenly.
    const int x = c->style.centerImage ? (r.left + r.right - w) / 2 : r.left;
    const int y = c->style.centerImage ? (r.top + r.bottom - h) / 2 : r.top;
    // The drawing context is lent by the system for this message, so the clip region has to be put
    // back afterwards.
    const int saved = SaveDC(d.hDC);
    IntersectClipRect(d.hDC, r.left, r.top, r.right, r.bottom);
    SetDIBitsToDevice(d.hDC, x, y, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0, static_cast<UINT>(h),
                      c->picture.data(), &info, DIB_RGB_COLORS);
    RestoreDC(d.hDC, saved);
}

// --- Window procedures.

// The user changed an edit box's text (typing, paste, cut, undo): the
// framework follows, unless the text has grown past the limit, which counts
// characters (the system's own limit counts UTF-16 units, two for an emoji).
void EditChanged(NativeWindow* c)
{
    const std::wstring now = WindowText(c->hwnd);
    if (c->state.limit && Characters(now) > c->state.limit) {
        const Applying applying;
        SetWindowTextW(c->hwnd, WideFromUtf8(c->state.text).c_str());
        const int caret = WideOffset(c->state.text, c->state.caret);
        SendMessageW(c->hwnd, EM_SETSEL, static_cast<WPARAM>(caret), caret);
        MessageBeep(MB_OK);
        return;
    }
    c->state.text = Utf8FromWide(now);
    DWORD start = 0;
    SendMessageW(c->hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    c->state.caret = ByteOffset(c->state.text, static_cast<int>(start));
    g_events->TextChanged(c->key, c->state.text, c->state.caret, ++c->reports);
}

void Command(NativeWindow* self, WPARAM wParam, LPARAM lParam)
{
    const WORD code = HIWORD(wParam);
    if (g_dialogKey && code == BN_CLICKED) {
        // Enter or Esc through the dialog manager: the framework picks the
        // button, as its dialogs do everywhere.
        g_events->DialogKey(self->key, g_dialogKey == VK_ESCAPE);
        return;
    }
    NativeWindow* c = Find(reinterpret_cast<HWND>(lParam));
    if (!c || c->dialog != self || g_applying)
        return;  // the dialog manager's own commands, or the framework's own changes
    switch (c->kind) {
    case NativeKind::Button:
    case NativeKind::DefButton:
    case NativeKind::CheckBox:
    case NativeKind::Radio:
        if (code == BN_CLICKED)
            g_events->Clicked(c->key);
        break;
    case NativeKind::Text:
    case NativeKind::Picture:
        if (code == STN_CLICKED)
            g_events->Clicked(c->key);
        break;
    case NativeKind::Combo:
        if (code == CBN_SELCHANGE) {
            c->state.selection = static_cast<int>(SendMessageW(c->hwnd, CB_GETCURSEL, 0, 0));
            g_events->Chose(c->key, c->state.selection, ++c->reports);
        }
        break;
    case NativeKind::List:
        if (code == LBN_SELCHANGE) {
            c->state.selection = static_cast<int>(SendMessageW(c->hwnd, LB_GETCURSEL, 0, 0));
            g_events->Chose(c->key, c->state.selection, ++c->reports);
        }
        break;
    case NativeKind::Edit:
        if (code == EN_CHANGE)
            EditChanged(c);
        break;
    default:
        break;
    }
}

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<NativeWindow*>(lParam);
        self->hwnd = hwnd;
        SetPropW(hwnd, kProp, self);
        return FALSE;  // the framework gives the focus
    }
    NativeWindow* self = Find(hwnd);
    if (!self || !g_events)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        Command(self, wParam, lParam);
        return TRUE;
    case WM_HSCROLL: {
        // Keys, clicks on the track, the thumb dragged: each new position.
        NativeWindow* c = Find(reinterpret_cast<HWND>(lParam));
        if (c && c->kind == NativeKind::Slider && !g_applying && LOWORD(wParam) != TB_ENDTRACK) {
            const int position = static_cast<int>(SendMessageW(c->hwnd, TBM_GETPOS, 0, 0));
            if (position != c->state.sliderPos) {
                c->state.sliderPos = position;
                g_events->Slid(c->key, position, ++c->reports);
            }
        }
        return TRUE;
    }
    case WM_CLOSE:  // the close box, Alt+F4 (through the system menu's command)
        g_events->Closed(self->key);
        return TRUE;
    case WM_SETCURSOR:
        if (!self->waitCursor)
            return FALSE;
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        NativeWindow* c = Find(reinterpret_cast<HWND>(lParam));
        if (!c || !c->state.isLink)
            return FALSE;
        auto* dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, c->state.enabled ? RGB(0, 0, 255) : GetSysColor(COLOR_GRAYTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DRAWITEM: {
        const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (NativeWindow* c = Find(d->hwndItem); c && c->kind == NativeKind::Picture)
            DrawPicture(c, *d);
        return TRUE;
    }
    default:
        return FALSE;  // keys included: the dialog's own handling (Alt+F4)
    }
}

bool KeysToProgram(const NativeWindow* c) { return g_events && !c->isDialog && g_events->KeysToProgram(c->key); }

LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    NativeWindow* c = Find(hwnd);
    if (!c)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    const WNDPROC original = c->original;
    if (IsKeyMessage(message) && KeysToProgram(c)) {
        KeyMessage(c, message, wParam);
        return 0;
    }
    switch (message) {
    case WM_CHAR:
        // Ctrl+A selects all, which the edit control of older systems leaves out.
        if (c->kind == NativeKind::Edit && wParam == 1) {
            SendMessageW(hwnd, EM_SETSEL, 0, -1);
            return 0;
        }
        break;
    case WM_SETFOCUS: {
        const LRESULT r = CallWindowProcW(original, hwnd, message, wParam, lParam);
        if (g_events && !g_applying)
            g_events->Focused(c->key);
        return r;
    }
    case WM_SETCURSOR:
        if (c->dialog->waitCursor || c->state.isLink) {
            SetCursor(LoadCursorA(nullptr, c->dialog->waitCursor ? IDC_WAIT : IDC_HAND));
            return TRUE;
        }
        break;
    case WM_NCDESTROY:
        RemovePropW(hwnd, kProp);
        return CallWindowProcW(original, hwnd, message, wParam, lParam);
    default:
        break;
    }
    return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

// --- Dialogs from in-memory templates.

// A dialog template without controls: style, caption "", the font.
std::vector<WORD> DialogTemplateBytes(const std::string& font, int pointSize, DWORD style)
{
    std::vector<WORD> t(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    auto* head = reinterpret_cast<DLGTEMPLATE*>(t.data());
    head->style = style | DS_SETFONT;
    head->cdit = 0;
    head->cx = 10;
    head->cy = 10;
    t.push_back(0);  // no menu
    t.push_back(0);  // the dialog class
    t.push_back(0);  // no caption (set later)
    t.push_back(static_cast<WORD>(pointSize > 0 ? pointSize : 8));
    for (wchar_t ch : WideFromUtf8(font.empty() ? std::string("MS Sans Serif") : font))
        t.push_back(static_cast<WORD>(ch));
    t.push_back(0);
    return t;
}

HWND CreateFromTemplate(const std::string& font, int pointSize, DWORD style, HWND owner, NativeWindow* self)
{
    std::vector<WORD> bytes = DialogTemplateBytes(font, pointSize, style);
    // DialogProc runs within this call and stores the handle in `self`, so self->hwnd is set when
    // the function returns. The template bytes are needed only during the call.
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(bytes.data()),
                                      owner, &DialogProc, reinterpret_cast<LPARAM>(self));
}

// --- Timers: the thread's own, each for a framework window and its id.

std::map<UINT_PTR, std::pair<Key, std::uintptr_t>>& Timers()
{
    // Maps the system's timer id to the framework's window and timer id. The same framework id can
    // therefore be in use in several windows.
    static std::map<UINT_PTR, std::pair<Key, std::uintptr_t>> timers;
    return timers;
}

void CALLBACK TimerProc(HWND, UINT, UINT_PTR nativeId, DWORD)
{
    // A tick may still be in the queue when its timer is killed; it then finds no entry and is
    // dropped.
    auto it = Timers().find(nativeId);
    if (it != Timers().end() && g_events)
        g_events->TimerFired(it->second.first, it->second.second);
}

bool SameState(const std::vector<std::string>& a, const std::vector<std::string>& b) { return a == b; }

// A drop-down list's window holds its list: as high as its entries, at most a
// third of the screen (it scrolls beyond that).
void SizeDropDown(NativeWindow* c, int width, int height)
{
    const int count = std::max(static_cast<int>(SendMessageW(c->hwnd, CB_GETCOUNT, 0, 0)), 1);
    const int item = std::max(static_cast<int>(SendMessageW(c->hwnd, CB_GETITEMHEIGHT, 0, 0)), 1);
    const int most = std::max(GetSystemMetrics(SM_CYSCREEN) / 3, item + 2);
    const int list = std::min(count * item + 2, most);
    SetWindowPos(c->hwnd, nullptr, 0, 0, width, height + list, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

bool NativeStart(NativeEvents* events, std::string* why)
{
    // ICC_BAR_CLASSES registers the trackbar class; without it no Slider control could be created.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    if (!InitCommonControlsEx(&controls)) {
        if (why)
            *why = "the common controls cannot be initialised";
        return false;
    }
    if (!GetDesktopWindow() || GetSystemMetrics(SM_CXSCREEN) <= 0) {
        if (why)
            *why = "there is no desktop to show windows on";
        return false;
    }
    // Set only after all checks, so a failed start leaves the window procedures without a
    // receiver.
    g_events = events;
    return true;
}

NativeRect NativeScreen()
{
    RECT work = {};
    // The work area leaves out the taskbar. When it cannot be read or is empty, the whole primary
    // screen is used.
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) || work.right <= work.left)
        work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return {work.left, work.top, work.right, work.bottom};
}

void NativeBaseUnits(const std::string& font, int pointSize, int* cx, int* cy)
{
    // Remembers the result per font and size, so a window is created for measuring only once for
    // each pair.
    static std::map<std::pair<std::string, int>, std::pair<int, int>> known;
    auto it = known.find({font, pointSize});
    if (it == known.end()) {
        // Lives on the stack while the window's property points to it, so the window has to be
        // destroyed before this function returns.
        NativeWindow probe;
        HWND dialog = CreateFromTemplate(font, pointSize, WS_POPUP, nullptr, &probe);
        // A base unit is 4 horizontal and 8 vertical dialog units, so the mapped right and bottom
        // are the base units themselves: for a font with 6 by 13, 4 * 6 / 4 = 6 and 8 * 13 / 8 =
        // 13.
        RECT r = {0, 0, 4, 8};
        // Used when the window or the mapping fails; this answer is remembered like a measured
        // one.
        std::pair<int, int> units{6, 13};
        if (dialog && MapDialogRect(dialog, &r) && r.right > 0 && r.bottom > 0)
            units = {r.right, r.bottom};
        if (dialog)
            DestroyWindow(dialog);
        it = known.emplace(std::make_pair(font, pointSize), units).first;
    }
    *cx = it->second.first;
    *cy = it->second.second;
}

NativeWindow* NativeCreateDialog(Key dialog, const std::string& font, int pointSize, bool caption, bool sysMenu,
                                 NativeWindow* below)
{
    auto* self = new NativeWindow;
    self->key = dialog;
    self->isDialog = true;
    self->below = below;
    DWORD style = WS_POPUP | WS_CLIPSIBLINGS | DS_MODALFRAME;
    if (caption)
        style |= WS_CAPTION;
    if (sysMenu)
        style |= WS_SYSMENU | WS_CAPTION;
    // The first dialog belongs to the game's window when that is in front
    // (it stays above it and gives the activation back to it); a hidden or
    // minimised game window (full-screen play) would hide it with itself.
    HWND owner = below ? below->hwnd : GetActiveWindow();
    if (!below && owner && (!IsWindowVisible(owner) || IsIconic(owner)))
        owner = nullptr;
    if (!CreateFromTemplate(font, pointSize, style, owner, self)) {
        delete self;
        return nullptr;
    }
    LOGFONTW lf = {};
    if (auto* dialogFont = reinterpret_cast<HFONT>(SendMessageW(self->hwnd, WM_GETFONT, 0, 0));
        dialogFont && GetObjectW(dialogFont, sizeof lf, &lf)) {
        lf.lfUnderline = TRUE;
        self->linkFont = CreateFontIndirectW(&lf);
    }
    return self;
}

void NativeApplyDialog(NativeWindow* dialog, const std::string& caption, NativeRect client)
{
    if (!dialog)
        return;
    SetWindowTextW(dialog->hwnd, WideFromUtf8(caption).c_str());
    RECT r = {client.left, client.top, client.right, client.bottom};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongW(dialog->hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(dialog->hwnd, GWL_EXSTYLE)));
    SetWindowPos(dialog->hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void NativeShowDialog(NativeWindow* dialog)
{
    if (!dialog)
        return;
    // This is what makes the dialog modal: the window beneath takes no input until
    // NativeHideDialog or NativeDestroyDialog enables it again.
    if (dialog->below)
        EnableWindow(dialog->below->hwnd, FALSE);
    ShowWindow(dialog->hwnd, SW_SHOW);
    SetForegroundWindow(dialog->hwnd);
    UpdateWindow(dialog->hwnd);
}

void NativeDestroyDialog(NativeWindow* dialog)
{
    if (!dialog)
        return;
    // The window beneath comes back before this one goes, so that it (not
    // some other program) becomes the active window.
    if (dialog->below) {
        EnableWindow(dialog->below->hwnd, TRUE);
        SetActiveWindow(dialog->below->hwnd);
    }
    // Destroys the child windows as well. Their last messages still go through ControlProc, which
    // needs the records, so those are deleted only afterwards; the same goes for the link font,
    // which controls may be using.
    DestroyWindow(dialog->hwnd);
    for (NativeWindow* c : dialog->controls)
        delete c;
    if (dialog->linkFont)
        DeleteObject(dialog->linkFont);
    delete dialog;
}

NativeWindow* NativeCreateControl(NativeWindow* dialog, Key control, NativeKind kind, int id, const NativeStyle& s)
{
    if (!dialog)
        return nullptr;
    const wchar_t* cls = L"STATIC";
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS, ex = 0;
    switch (kind) {
    case NativeKind::Button: cls = L"BUTTON"; style |= BS_PUSHBUTTON | WS_TABSTOP; break;
    case NativeKind::DefButton: cls = L"BUTTON"; style |= BS_DEFPUSHBUTTON | WS_TABSTOP; break;
    case NativeKind::CheckBox: cls = L"BUTTON"; style |= BS_CHECKBOX | WS_TABSTOP; break;  // the framework checks it
    // The arrow keys move to the next button of the group and check it.
    case NativeKind::Radio: cls = L"BUTTON"; style |= BS_AUTORADIOBUTTON | WS_TABSTOP; break;
    case NativeKind::GroupBox: cls = L"BUTTON"; style |= BS_GROUPBOX; ex |= WS_EX_TRANSPARENT; break;
    case NativeKind::Text:
        style |= s.center ? SS_CENTER : s.right ? SS_RIGHT : SS_LEFT;
        if (s.notify)
            style |= SS_NOTIFY;
        if (s.sunken)
            style |= SS_SUNKEN;
        else if (s.border)
            style |= WS_BORDER;
        break;
    case NativeKind::Picture:
        style |= SS_OWNERDRAW;
        if (s.notify)
            style |= SS_NOTIFY;
        break;
    case NativeKind::Edit:
        cls = L"EDIT";
        style |= WS_TABSTOP | ES_LEFT;
        ex |= WS_EX_CLIENTEDGE;
        if (s.multiline)
            style |= ES_MULTILINE | ES_AUTOVSCROLL | (s.wantReturn ? ES_WANTRETURN : 0u);
        if (s.autoHScroll)
            style |= ES_AUTOHSCROLL;
        if (s.center)
            style |= ES_CENTER;
        if (s.readOnly)
            style |= ES_READONLY;
        if (s.vscroll)
            style |= WS_VSCROLL;
        break;
    case NativeKind::Combo: cls = L"COMBOBOX"; style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP; break;
    case NativeKind::List: cls = L"LISTBOX"; style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP; break;
    case NativeKind::Slider: cls = TRACKBAR_CLASSW; style |= TBS_HORZ | TBS_BOTH | TBS_NOTICKS | WS_TABSTOP; break;
    }
    if (s.group)
        style |= WS_GROUP;
    HWND hwnd = CreateWindowExW(ex, cls, L"", style, 0, 0, 1, 1, dialog->hwnd,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!hwnd)
        return nullptr;
    auto* c = new NativeWindow;
    c->hwnd = hwnd;
    c->key = control;
    c->kind = kind;
    c->dialog = dialog;
    c->style = s;
    SetPropW(hwnd, kProp, c);
    c->original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc)));
    SendMessageW(hwnd, WM_SETFONT, SendMessageW(dialog->hwnd, WM_GETFONT, 0, 0), FALSE);
    if (kind == NativeKind::GroupBox)  // beneath what it holds
        SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    dialog->controls.push_back(c);
    return c;
}

void NativeApplyControl(NativeWindow* c, const NativeControlState& s)
{
    if (!c)
        return;
    HWND h = c->hwnd;
    const NativeControlState& old = c->state;
    const bool first = !c->applied;
    const int width = std::max(s.rect.right - s.rect.left, 1), height = std::max(s.rect.bottom - s.rect.top, 1);
    const bool moved = first || s.rect.left != old.rect.left || s.rect.top != old.rect.top ||
                       s.rect.right != old.rect.right || s.rect.bottom != old.rect.bottom;
    if (moved)
        MoveWindow(h, s.rect.left, s.rect.top, width, height, TRUE);
    const Applying applying;
    switch (c->kind) {
    case NativeKind::Edit:
        if (first || s.text != old.text)
            SetWindowTextW(h, WideFromUtf8(s.text).c_str());
        if (first || s.limit != old.limit)  // in UTF-16 units: room for the characters, EditChanged counts them
            SendMessageW(h, EM_SETLIMITTEXT, s.limit < 0x40000000u ? s.limit * 2 : 0u, 0);
        if (first || s.readOnly != old.readOnly)
            SendMessageW(h, EM_SETREADONLY, s.readOnly, 0);
        // The caret only where the framework moved it: a selection the user
        // made stays.
        if (first || s.text != old.text || s.caret != old.caret) {
            const int caret = WideOffset(s.text, s.caret);
            SendMessageW(h, EM_SETSEL, static_cast<WPARAM>(caret), caret);
            SendMessageW(h, EM_SCROLLCARET, 0, 0);
        }
        break;
    case NativeKind::Combo:
    case NativeKind::List: {
        const bool combo = c->kind == NativeKind::Combo;
        if (first || !SameState(s.items, old.items)) {
            SendMessageW(h, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
            for (const std::string& item : s.items)
                SendMessageW(h, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(item).c_str()));
        }
        // Not while the list is open: a new size closes it.
        if (combo && (moved || !SameState(s.items, old.items)) && !SendMessageW(h, CB_GETDROPPEDSTATE, 0, 0))
            SizeDropDown(c, width, height);
        const int now = static_cast<int>(SendMessageW(h, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
        if (now != s.selection)
            SendMessageW(h, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(s.selection), 0);
        break;
    }
    case NativeKind::Slider:
        SendMessageW(h, TBM_SETRANGEMIN, FALSE, s.sliderMin);
        SendMessageW(h, TBM_SETRANGEMAX, FALSE, s.sliderMax);
        SendMessageW(h, TBM_SETPAGESIZE, 0, s.sliderPage);
        if (SendMessageW(h, TBM_GETPOS, 0, 0) != s.sliderPos)
            SendMessageW(h, TBM_SETPOS, TRUE, s.sliderPos);
        break;
    case NativeKind::CheckBox:
    case NativeKind::Radio:
        if (first || s.text != old.text)
            SetWindowTextW(h, WideFromUtf8(s.text).c_str());
        SendMessageW(h, BM_SETCHECK, s.check ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case NativeKind::Button:
    case NativeKind::DefButton:
        if (first || s.text != old.text)
            SetWindowTextW(h, WideFromUtf8(s.text).c_str());
        if (first || s.isDefault != old.isDefault)
            SendMessageW(h, BM_SETSTYLE, s.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        break;
    case NativeKind::Text:
        if (first || s.text != old.text)
            SetWindowTextW(h, WideFromUtf8(s.text).c_str());
        if (first || s.isLink != old.isLink) {
            if (s.isLink)
                SetWindowLongW(h, GWL_STYLE, GetWindowLongW(h, GWL_STYLE) | SS_NOTIFY);
            SendMessageW(h, WM_SETFONT,
                         s.isLink && c->dialog->linkFont ? reinterpret_cast<WPARAM>(c->dialog->linkFont)
                                                         : SendMessageW(c->dialog->hwnd, WM_GETFONT, 0, 0),
                         TRUE);
        }
        break;
    case NativeKind::GroupBox:
        if (first || s.text != old.text)
            SetWindowTextW(h, WideFromUtf8(s.text).c_str());
        break;
    case NativeKind::Picture:
        if (s.picture)
            c->picture = *s.picture;
        else
            c->picture.clear();
        InvalidateRect(h, nullptr, TRUE);
        break;
    }
    c->state = s;
    c->state.picture = nullptr;  // kept in c->picture
    c->applied = true;
    const bool hadFocus = GetFocus() == h;
    if ((IsWindowVisible(h) != FALSE) != s.shown)
        ShowWindow(h, s.shown ? SW_SHOWNA : SW_HIDE);
    if ((IsWindowEnabled(h) != FALSE) != s.enabled)
        EnableWindow(h, s.enabled);
    // A control hidden or disabled with the focus passes it on to the next
    // one Tab stops at; the system would leave it nowhere, and Enter, Esc and
    // Tab would reach no dialog.
    if (hadFocus && (!s.shown || !s.enabled)) {
        SendMessageW(c->dialog->hwnd, WM_NEXTDLGCTL, 0, FALSE);
        if (NativeWindow* now = Find(GetFocus()); now && now != c && g_events)
            g_events->Focused(now->key);
    }
    // The focus once for each time the framework's comes here; where it
    // came from the user, the real window has it already.
    if (!s.focused) {
        c->focusGiven = false;
    } else if (!c->focusGiven && s.shown && IsWindowVisible(c->dialog->hwnd)) {
        c->focusGiven = true;
        if (s.giveFocus && GetFocus() != h) {
            SetFocus(h);
            // As the dialog manager does: typing replaces the text (an answer asked again).
            if (c->kind == NativeKind::Edit)
                SendMessageW(h, EM_SETSEL, 0, -1);
        }
    }
}

void NativeFocusDialog(NativeWindow* dialog)
{
    if (dialog && GetFocus() != dialog->hwnd) {
        const Applying applying;
        SetFocus(dialog->hwnd);
    }
}

unsigned NativeLatestReport(NativeWindow* control) { return control ? control->reports : 0; }

void NativeSetTabStop(NativeWindow* c, bool on)
{
    if (!c)
        return;
    const LONG style = GetWindowLongW(c->hwnd, GWL_STYLE);
    const LONG want = on ? (style | WS_TABSTOP) : (style & ~static_cast<LONG>(WS_TABSTOP));
    if (want != style)
        SetWindowLongW(c->hwnd, GWL_STYLE, want);
}

namespace {

// The dialog manager's keys (Tab, arrows in a group, Enter, Esc, Space on a
// button, mnemonics) for a key message to one of our dialogs; true when it
// took the message. Keys for the program's own window procedure pass by.
bool DialogManagerKey(MSG& msg)
{
    if (!IsKeyMessage(msg.message))
        return false;

    if (NativeWindow* target = Find(msg.hwnd)) {
        if (KeysToProgram(target))
            return false;
        // An open drop-down list takes Enter and Esc (and the arrows) for
        // itself: they close it, and no button is pressed.
        if (target->kind == NativeKind::Combo && SendMessageW(target->hwnd, CB_GETDROPPEDSTATE, 0, 0))
            return false;
    }
    const HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    NativeWindow* dialog = Find(root);
    if (!dialog || !dialog->isDialog)
        return false;  // an open drop-down's list, or not ours
    g_dialogKey = msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) ? msg.wParam : 0;
    const bool took = IsDialogMessageW(root, &msg) != FALSE;
    g_dialogKey = 0;
    return took;
}

}  // namespace

void NativePump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;  // the framework has a queue (and a quit) of its own
        if (DialogManagerKey(msg))
            continue;
        TranslateMessage(&msg);  // queues the character (UTF-16) for the key-down
        DispatchMessageW(&msg);
    }
}

void NativeWait(double seconds)
{
    // Negative times count as 0, and 0.25 becomes 250 milliseconds.
    const DWORD ms = static_cast<DWORD>(std::max(0.0, seconds) * 1000.0);
    // MWMO_INPUTAVAILABLE makes the wait end at once for input that is already in the queue, even
    // if an earlier call has seen it. Without it such input would lie there until something new
    // came.
    MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    NativePump();
}

void NativeSetTimer(Key window, std::uintptr_t id, unsigned milliseconds)
{
    // Setting a timer again replaces it; without this the old one would go on ticking beside the
    // new.
    NativeKillTimer(window, id);
    // Without a window the system picks the id itself, which is why the map is needed. If it
    // returns 0, nothing is entered and the timer does not fire.
    const UINT_PTR nativeId = SetTimer(nullptr, 0, std::max(milliseconds, 1u), &TimerProc);
    if (nativeId)
        Timers()[nativeId] = {window, id};
}

void NativeKillTimer(Key window, std::uintptr_t id)
{
    for (auto it = Timers().begin(); it != Timers().end(); ++it)
        if (it->second.first == window && it->second.second == id) {
            KillTimer(nullptr, it->first);
            // The iterator is invalid after this, so the function returns at once. There is at
            // most one entry per pair, as NativeSetTimer removes the old one first.
            Timers().erase(it);
            return;
        }
}

void NativeBeep(unsigned type) { MessageBeep(type); }

void NativeWaitCursor(NativeWindow* dialog, bool on)
{
    // On and off are not counted: one call with false ends the wait cursor after several with
    // true.
    if (!dialog || dialog->waitCursor == on)
        return;
    dialog->waitCursor = on;
    // The cursor changes at once when it is over this dialog.
    POINT at;
    // Otherwise the old cursor would stay until the mouse moves and WM_SETCURSOR arrives.
    if (GetCursorPos(&at)) {
        HWND under = WindowFromPoint(at);
        if (under && (under == dialog->hwnd || IsChild(dialog->hwnd, under)))
            SetCursor(LoadCursorA(nullptr, on ? IDC_WAIT : IDC_ARROW));
    }
}

void NativeHideDialog(NativeWindow* dialog)
{
    if (dialog && IsWindowVisible(dialog->hwnd)) {
        // Enabled before the dialog disappears, so that the window beneath can become the active
        // one. The dialog keeps its records and controls and can be shown again.
        if (dialog->below)
            EnableWindow(dialog->below->hwnd, TRUE);
        ShowWindow(dialog->hwnd, SW_HIDE);
    }
}

bool NativeCapture(NativeWindow* dialog, int* width, int* height, std::vector<std::uint32_t>* pixels)
{
    if (!dialog || !IsWindowVisible(dialog->hwnd))
        return false;
    // Draws the dialog and its controls before the copy, so the picture has no parts that are
    // still waiting to be painted.
    RedrawWindow(dialog->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    RECT client;
    GetClientRect(dialog->hwnd, &client);
    const int w = client.right, h = client.bottom;
    if (w <= 0 || h <= 0)
        return false;
    HDC screen = GetDC(dialog->hwnd);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // Negative for top row first, the order the caller gets the pixels in.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // A DIB section lets the copied pixels be read straight from memory through `bits`.
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY) != FALSE;
        // GDI may hold drawing calls back, so they have to be finished before the memory is read.
        GdiFlush();
        const auto* p = static_cast<const std::uint32_t*>(bits);
        pixels->assign(p, p + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        // The top byte of a pixel carries no colour; clearing it turns 0xFF112233 into 0x112233.
        for (std::uint32_t& px : *pixels)
            px &= 0xFFFFFF;
        // A bitmap cannot be deleted while it is selected, so the old one is put back first.
        SelectObject(memory, old);
    }
    if (bitmap)
        DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(dialog->hwnd, screen);
    *width = w;
    *height = h;
    return ok;
}

}  // namespace zn_win32
