// The Win32 back end: each modal dialog is a real Win32 dialog with real
// controls, built from the framework's state and kept in step with it (as the
// FLTK back end does on Linux). The keyboard is the system's own: the dialog
// manager and the controls act on keys as on any Windows dialog, and the
// framework's state follows what they report (the focus, a choice, a slider's
// position, an edit box's text), with the notifications the dialogs' handlers
// wait for. Clicks on buttons go through the framework, which checks boxes and
// sends BN_CLICKED. Where the program has replaced a control's window
// procedure (a key capture), its keys reach that procedure as key-down and
// character messages. The system's half lives in NativeDialogs.cpp: the
// framework's HWND and the system's are two types of one name.
#include "platform/dialogs/win32/Win32Backend.h"

#include <algorithm>
#include <functional>

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/EventLoopBackend.h"
#include "platform/dialogs/WindowObject.h"
#include "platform/dialogs/headless/HeadlessDriver.h"
#include "platform/dialogs/win32/NativeDialogs.h"

using namespace zn_dialogs;
using namespace zn_win32;

namespace {

HWND Framework(Key key) { return static_cast<HWND>(key); }

struct NativeData : HWND__::BackendData {
    NativeWindow* native = nullptr;  // the dialog's owns its controls'
    WNDPROC shownWith = nullptr;     // the window procedure when the dialog was shown
};

// The control whose focus the framework is following (the user gave it).
HWND& FollowingFocus()
{
    static HWND following = nullptr;
    return following;
}

NativeWindow* NativeOf(HWND window)
{
    auto* data = IsWindow(window) ? dynamic_cast<NativeData*>(window->backend.get()) : nullptr;
    return data ? data->native : nullptr;
}

// Whether `serial` is the control's newest report.
bool Newest(HWND c, unsigned serial)
{
    return IsWindow(c) && NativeLatestReport(NativeOf(c)) == serial;
}

NativeKind KindOf(DlgControlKind kind)
{
    switch (kind) {
    case DlgControlKind::PushButton: return NativeKind::Button;
    case DlgControlKind::DefPushButton: return NativeKind::DefButton;
    case DlgControlKind::CheckBox: return NativeKind::CheckBox;
    case DlgControlKind::RadioButton: return NativeKind::Radio;
    case DlgControlKind::GroupBox: return NativeKind::GroupBox;
    case DlgControlKind::Text: return NativeKind::Text;
    case DlgControlKind::Picture: return NativeKind::Picture;
    case DlgControlKind::Edit: return NativeKind::Edit;
    case DlgControlKind::ComboBox: return NativeKind::Combo;
    case DlgControlKind::ListBox: return NativeKind::List;
    case DlgControlKind::Slider: return NativeKind::Slider;
    }
    return NativeKind::Text;
}

NativeStyle StyleOf(const HWND__* c, const HWND__* before)
{
    NativeStyle s;
    // A radio group as the framework's RadioGroup has it; every other
    // control is a group of its own.
    s.group = c->kind != DlgControlKind::RadioButton || (c->style & CS_GROUP) || !before ||
              before->kind != DlgControlKind::RadioButton;
    s.multiline = c->style & CS_MULTILINE;
    s.readOnly = c->style & CS_READONLY;
    s.autoHScroll = c->style & CS_AUTOHSCROLL;
    s.wantReturn = c->style & CS_WANTRETURN;
    s.vscroll = c->style & CS_VSCROLL;
    s.notify = c->style & CS_NOTIFY;
    s.border = c->style & CS_BORDER;
    s.sunken = c->style & CS_SUNKEN;
    s.center = c->style & CS_CENTER;
    s.right = c->style & CS_RIGHT;
    s.centerImage = c->style & CS_CENTERIMAGE;
    return s;
}

unsigned FrameworkModifiers(unsigned native)
{
    return ((native & kNativeShift) ? unsigned{ZN_SHIFT} : 0u) | ((native & kNativeCtrl) ? unsigned{ZN_CTRL} : 0u) |
           ((native & kNativeAlt) ? unsigned{ZN_ALT} : 0u);
}

// The framework's user actions for what the real windows report.
class Events final : public NativeEvents {
public:
    void Clicked(Key control) override
    {
        HWND c = Framework(control);
        Later([c] { UserClick(c); });
    }
    void Focused(Key control) override
    {
        HWND c = Framework(control);
        Later([c] {
            if (!IsWindow(c) || !c->enabled)
                return;
            FollowingFocus() = c;
            UserFocus(c);
            FollowingFocus() = nullptr;
        });
    }
    bool KeysToProgram(Key control) override
    {
        HWND c = Framework(control);
        auto* data = IsWindow(c) ? dynamic_cast<NativeData*>(c->backend.get()) : nullptr;
        return data && c->proc != data->shownWith;
    }
    void KeyDown(Key dialog, int vk, unsigned character, bool system, unsigned modifiers) override
    {
        HWND d = Framework(dialog);
        const unsigned mods = FrameworkModifiers(modifiers);
        // With Alt the key makes a system character, as on a US keyboard
        // (what mnemonics answer to).
        if ((mods & ZN_ALT) && !(mods & ZN_CTRL) && vk)
            character = KeyCharacter(vk, (mods & ZN_SHIFT) != 0);
        Later([d, vk, character, system, mods] {
            // Keys belong to the dialog on top and go to its focus.
            HWND active = ModalStack().empty() ? d : ModalStack().back();
            HWND focus = GetFocus();
            HWND target = IsWindow(focus) && (focus == active || focus->parent == active) ? focus : active;
            UserKey(target, vk, character, system, mods);
        });
    }
    void DialogKey(Key dialog, bool escape) override
    {
        HWND d = Framework(dialog);
        Later([d, escape] {
            if (!IsWindow(d))
                return;
            // As the framework's dialog manager: Enter is the focused push
            // button's, else the default button's; a disabled one beeps. A
            // button disabled while it had the focus has lost it (the
            // system's focus is nowhere then).
            HWND focus = GetFocus();
            const bool pushButton = IsWindow(focus) && focus->parent == d && focus->enabled &&
                                    (focus->kind == DlgControlKind::PushButton ||
                                     focus->kind == DlgControlKind::DefPushButton);
            const int id = escape ? IDCANCEL : pushButton ? focus->id : d->defId;
            HWND button = d->Control(id);
            if (button && (!button->enabled || !button->shown)) {
                MessageBeep(0);
                return;
            }
            SendMessage(d, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
        });
    }
    // Only the newest of a control's reports is followed: the ones before
    // it are already out of date (several keys came in one go).
    void Chose(Key control, int index, unsigned serial) override
    {
        HWND c = Framework(control);
        Later([c, index, serial] {
            if (Newest(c, serial) && c->selection != index)
                UserChoose(c, index);
        });
    }
    void Slid(Key control, int position, unsigned serial) override
    {
        HWND c = Framework(control);
        Later([c, position, serial] {
            if (Newest(c, serial) && c->sliderPos != position)
                UserSlide(c, position);
        });
    }
    void TextChanged(Key edit, const std::string& text, std::size_t caretByte, unsigned serial) override
    {
        HWND e = Framework(edit);
        Later([e, text, caretByte, serial] {
            if (!Newest(e, serial) || e->text == text)
                return;
            e->text = text;
            e->caret = static_cast<int>(caretByte);
            Changed(e);
            // What an edit box tells its dialog about a change.
            for (WORD code : {static_cast<WORD>(EN_UPDATE), static_cast<WORD>(EN_CHANGE)})
                if (IsWindow(e) && e->parent)
                    SendMessage(e->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(e->id), code),
                                reinterpret_cast<LPARAM>(e));
        });
    }
    void Closed(Key dialog) override
    {
        HWND d = Framework(dialog);
        Later([d] { UserClose(d); });
    }
    void TimerFired(Key window, std::uintptr_t id) override
    {
        PostMessage(Framework(window), WM_TIMER, static_cast<WPARAM>(id));
    }
};

class Win32Backend final : public ZnEventLoopBackend {
public:
    const char* Name() const override { return "win32"; }

    RECT Screen() override
    {
        const NativeRect s = NativeScreen();
        return {s.left, s.top, s.right, s.bottom};
    }

    DialogBaseUnits BaseUnits(const std::string& font, int pointSize) override
    {
        DialogBaseUnits units;
        NativeBaseUnits(font, pointSize, &units.cx, &units.cy);
        return units;
    }

    bool ShowModal(HWND dialog) override
    {
        // Owned by the dialog beneath, which is disabled while this one is up.
        auto& stack = ModalStack();
        NativeWindow* below = nullptr;
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if (*it != dialog && (below = NativeOf(*it)))
                break;
        NativeWindow* native = NativeCreateDialog(dialog, dialog->font, dialog->pointSize, dialog->style & DS_CAPTION,
                                                  dialog->style & DS_SYSMENU, below);
        if (!native)
            return false;
        auto data = std::make_unique<NativeData>();
        data->native = native;
        dialog->backend = std::move(data);
        const HWND__* before = nullptr;
        for (auto& c : dialog->controls) {
            auto cd = std::make_unique<NativeData>();
            cd->native = NativeCreateControl(native, c.get(), KindOf(c->kind), c->id, StyleOf(c.get(), before));
            cd->shownWith = c->proc;
            c->backend = std::move(cd);
            before = c.get();
        }
        ApplyDialog(dialog);
        for (auto& c : dialog->controls)
            Apply(c.get());
        NativeShowDialog(native);
        ApplyFocus(dialog);
        return true;
    }

    void EndModal(HWND dialog) override
    {
        NativeWindow* native = NativeOf(dialog);
        for (auto& c : dialog->controls)
            c->backend.reset();
        dialog->backend.reset();
        NativeDestroyDialog(native);
    }

    void TimerSet(HWND window, UINT_PTR id, UINT elapse) override { NativeSetTimer(window, id, elapse); }
    void TimerKilled(HWND window, UINT_PTR id) override { NativeKillTimer(window, id); }
    void Beep(UINT type) override { NativeBeep(type); }

    // Which dialogs show it is the framework's state (HWND__::waitCursor).
    void WaitCursor(bool) override {}

    bool Capture(HWND dialog, int* width, int* height, std::vector<std::uint32_t>* pixels) override
    {
        NativePump();
        return NativeCapture(NativeOf(dialog), width, height, pixels);
    }

private:
    // The system's window procedures queue the user's actions (Later, from
    // Events) while it delivers its messages.
    void WaitForEvents(double seconds) override { NativeWait(seconds); }
    void PumpEvents() override { NativePump(); }

    void ApplyDialog(HWND d) override
    {
        NativeWindow* native = NativeOf(d);
        if (!native)
            return;
        if (!d->shown) {  // ended: gone from the screen before its loop returns
            NativeHideDialog(native);
            return;
        }
        NativeWaitCursor(native, d->waitCursor);
        const RECT client = d->ClientRect();
        const int left = d->rect.left + kDialogFrame, top = d->rect.top + kDialogCaption;
        NativeApplyDialog(native, d->text, {left, top, left + std::max<LONG>(client.right, 1),
                                            top + std::max<LONG>(client.bottom, 1)});
    }

    void ApplyFocus(HWND dialog)
    {
        HWND f = GetFocus();
        if (IsWindow(f) && f->parent == dialog)
            Apply(f);
        else
            NativeFocusDialog(NativeOf(dialog));
    }

    void Apply(HWND c) override
    {
        NativeWindow* native = NativeOf(c);
        if (!native)
            return;
        NativeControlState s;
        s.rect = {c->rect.left, c->rect.top, c->rect.right, c->rect.bottom};
        s.text = c->text;
        s.shown = c->shown;
        s.enabled = c->enabled;
        s.focused = GetFocus() == c;
        s.giveFocus = FollowingFocus() != c;
        s.check = c->check;
        s.sliderMin = c->sliderMin;
        s.sliderMax = c->sliderMax;
        s.sliderPos = c->sliderPos;
        s.sliderPage = c->sliderPage;
        s.items = c->items;
        s.selection = c->selection;
        s.limit = c->limit;
        s.readOnly = c->readOnly;
        s.caret = CaretOf(c);
        s.isDefault = c->isDefault;
        s.isLink = c->isLink;
        s.pictureWidth = c->pictureWidth;
        s.pictureHeight = c->pictureHeight;
        s.picture = &c->picture;
        NativeApplyControl(native, s);
        if (c->kind == DlgControlKind::RadioButton)
            ApplyTabStops(c);
    }

    // Tab enters a radio group at its checked button (the first when none is).
    static void ApplyTabStops(HWND radio)
    {
        const std::vector<HWND__*> group = RadioGroup(radio);
        const bool anyChecked = std::any_of(group.begin(), group.end(), [](const HWND__* r) { return r->check; });
        for (HWND__* r : group)
            NativeSetTabStop(NativeOf(r), anyChecked ? r->check != 0 : r == group.front());
    }

};

}  // namespace

std::unique_ptr<ZnDialogBackend> MakeWin32Backend(std::string* why)
{
    static Events events;
    if (!NativeStart(&events, why))
        return nullptr;
    return std::make_unique<Win32Backend>();
}
