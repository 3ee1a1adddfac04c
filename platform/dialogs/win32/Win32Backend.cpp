// The Win32 back end: each modal dialog is a real Win32 dialog with real
// controls, built from the framework's state and kept in step with it (as the
// FLTK back end does on Linux). The framework decides what the user's input
// does (a click checks a box, a key types into an edit box), so every back
// end behaves alike and keys reach the controls' window procedures as
// key-down and character messages, also where a dialog replaced one. The
// system's half lives in NativeDialogs.cpp: the framework's HWND and the
// system's are two types of one name.
#include "platform/dialogs/win32/Win32Backend.h"

#include <algorithm>
#include <deque>
#include <functional>

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/WindowObject.h"
#include "platform/dialogs/headless/HeadlessDriver.h"
#include "platform/dialogs/win32/NativeDialogs.h"

using namespace zn_dialogs;
using namespace zn_win32;

namespace {

// The user's actions, gathered while the system delivers its messages and
// done once it has returned, so that handlers (which may run loops of their
// own) never run inside a window procedure of the system.
std::deque<std::function<void()>>& Pending()
{
    static std::deque<std::function<void()>> pending;
    return pending;
}

void Later(std::function<void()> action) { Pending().push_back(std::move(action)); }

HWND Framework(Key key) { return static_cast<HWND>(key); }

struct NativeData : HWND__::BackendData {
    NativeWindow* native = nullptr;  // the dialog's owns its controls'
};

NativeWindow* NativeOf(HWND window)
{
    auto* data = IsWindow(window) ? dynamic_cast<NativeData*>(window->backend.get()) : nullptr;
    return data ? data->native : nullptr;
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

NativeStyle StyleOf(const HWND__* c)
{
    NativeStyle s;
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
            if (IsWindow(c) && c->enabled)
                UserFocus(c);
        });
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
    void Chose(Key control, int index) override
    {
        HWND c = Framework(control);
        Later([c, index] { UserChoose(c, index); });
    }
    void Slid(Key control, int position) override
    {
        HWND c = Framework(control);
        Later([c, position] { UserSlide(c, position); });
    }
    void Closed(Key dialog) override
    {
        HWND d = Framework(dialog);
        Later([d] { UserClose(d); });
    }
    void CaretMoved(Key edit, std::size_t byteOffset) override
    {
        HWND e = Framework(edit);
        Later([e, byteOffset] {
            if (IsWindow(e))
                e->caret = static_cast<int>(std::min(byteOffset, e->text.size()));
        });
    }
    void TimerFired(Key window, std::uintptr_t id) override
    {
        PostMessage(Framework(window), WM_TIMER, static_cast<WPARAM>(id));
    }
};

class Win32Backend final : public ZnDialogBackend {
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
        for (auto& c : dialog->controls) {
            auto cd = std::make_unique<NativeData>();
            cd->native = NativeCreateControl(native, c.get(), KindOf(c->kind), c->id, StyleOf(c.get()));
            c->backend = std::move(cd);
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

    void Changed(HWND window) override
    {
        if (window->isDialog)
            ApplyDialog(window);
        else
            Apply(window);
    }

    bool WaitForInput() override
    {
        if (ModalStack().empty())
            return false;
        if (Pending().empty())
            NativeWait(0.25);
        RunPending();
        return true;
    }

    void PollInput() override
    {
        NativePump();
        RunPending();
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
    // The user's actions in the order they happened, each taken from the
    // queue before it runs, and none while the messages of the one before
    // wait: an action that opens a loop of its own (a nested dialog, a key
    // capture) leaves the actions after it to that loop.
    static void RunPending()
    {
        while (!Pending().empty() && !MessagesWaiting()) {
            std::function<void()> action = std::move(Pending().front());
            Pending().pop_front();
            action();
        }
    }

    void ApplyDialog(HWND d)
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

    static void ApplyFocus(HWND dialog)
    {
        HWND f = GetFocus();
        if (IsWindow(f) && f->parent == dialog)
            Apply(f);
        else
            NativeFocusDialog(NativeOf(dialog));
    }

    static void Apply(HWND c)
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
