// Between the two halves of the Win32 back end. Win32Backend.cpp speaks the
// framework (its window state behind its own HWND); NativeDialogs.cpp speaks
// the system (<windows.h>, whose HWND is another type of the same name). So
// the two never meet in one file, this header names neither: a framework
// window is a `Key` the native half only hands back, a real window a
// `NativeWindow` the framework half only hands on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zn_win32 {

using Key = void*;
struct NativeWindow;

enum class NativeKind { Button, DefButton, CheckBox, Radio, GroupBox, Text, Picture, Edit, Combo, List, Slider };

struct NativeRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// How a control is made (fixed for its life).
struct NativeStyle {
    bool multiline = false, readOnly = false, autoHScroll = false, wantReturn = false, vscroll = false;
    bool notify = false, border = false, sunken = false, center = false, right = false, centerImage = false;
    bool group = false;  // the first control of a group (the arrow keys move within one)
};

// What a control shows now; the native half changes only what differs.
struct NativeControlState {
    NativeRect rect;  // in the dialog's client area
    std::string text;
    bool shown = true, enabled = true, focused = false;
    // The focus came from the program (not from the user in this window):
    // the real window takes it, an edit box with its text selected.
    bool giveFocus = false;
    int check = 0;
    int sliderMin = 0, sliderMax = 100, sliderPos = 0, sliderPage = 10;
    std::vector<std::string> items;
    int selection = -1;
    unsigned limit = 0;  // characters (not UTF-16 units); 0 for the system's maximum
    bool readOnly = false;
    std::size_t caret = 0;  // edit boxes: a byte offset into `text`
    bool isDefault = false;
    bool isLink = false;
    int pictureWidth = 0, pictureHeight = 0;
    const std::vector<std::uint32_t>* picture = nullptr;  // 0xRRGGBB, top row first
};

// Modifiers held with a key.
enum : unsigned { kNativeShift = 1, kNativeCtrl = 2, kNativeAlt = 4 };

// The user's actions as the real window procedures see them; the framework
// half queues each and does it after the system's message has been handled.
// The controls act on their keys themselves, as the system's controls do
// (the dialog manager moves the focus, lists and sliders move, edit boxes
// edit); what they report is followed by the framework's state.
class NativeEvents {
public:
    virtual ~NativeEvents() = default;
    virtual void Clicked(Key control) = 0;  // buttons, check boxes, radio buttons, texts that notify
    virtual void Focused(Key control) = 0;  // the control got the keyboard focus
    // Whether the program has put a window procedure of its own on the
    // control since its dialog was shown (a key capture): its keys then go
    // to the framework as they are, past the dialog manager and the control.
    virtual bool KeysToProgram(Key control) = 0;
    // Such a key pressed in the dialog (with the character it makes, 0 for none).
    virtual void KeyDown(Key dialog, int vk, unsigned character, bool system, unsigned modifiers) = 0;
    // Enter (or Esc) for the dialog: the focused push button, else the
    // default one (Cancel).
    virtual void DialogKey(Key dialog, bool escape) = 0;
    // What a control shows now, after the user changed it. `serial` counts
    // the control's reports: only the newest one needs following.
    virtual void Chose(Key control, int index, unsigned serial) = 0;
    virtual void Slid(Key control, int position, unsigned serial) = 0;
    virtual void TextChanged(Key edit, const std::string& text, std::size_t caretByte, unsigned serial) = 0;
    virtual void Closed(Key dialog) = 0;  // the close box, Alt+F4
    virtual void TimerFired(Key window, std::uintptr_t id) = 0;
};

// Starts the native half (window classes, common controls); false with the
// reason when the system cannot show windows.
bool NativeStart(NativeEvents* events, std::string* why);
NativeRect NativeScreen();
// The dialog base units of a template font, as the system converts dialog
// units for it: MapDialogRect on a dialog made from an in-memory template.
void NativeBaseUnits(const std::string& font, int pointSize, int* cx, int* cy);

// A dialog from an in-memory template with the font (hidden until shown),
// owned by `below` (disabled while this one is up).
NativeWindow* NativeCreateDialog(Key dialog, const std::string& font, int pointSize, bool caption, bool sysMenu,
                                 NativeWindow* below);
// Caption and the client area's place on the screen.
void NativeApplyDialog(NativeWindow* dialog, const std::string& caption, NativeRect clientOnScreen);
void NativeShowDialog(NativeWindow* dialog);
void NativeDestroyDialog(NativeWindow* dialog);  // and its controls
NativeWindow* NativeCreateControl(NativeWindow* dialog, Key control, NativeKind kind, int id, const NativeStyle& style);
void NativeApplyControl(NativeWindow* control, const NativeControlState& state);
// Gives the dialog itself the keyboard focus (no control of it has it).
void NativeFocusDialog(NativeWindow* dialog);
// The number of the control's newest report (NativeEvents).
unsigned NativeLatestReport(NativeWindow* control);
// Radio buttons: whether Tab stops at it (the checked one of its group).
void NativeSetTabStop(NativeWindow* control, bool on);

// Waits up to `seconds` for the system's messages and handles them.
void NativeWait(double seconds);
void NativePump();
void NativeSetTimer(Key window, std::uintptr_t id, unsigned milliseconds);
void NativeKillTimer(Key window, std::uintptr_t id);
void NativeBeep(unsigned type);
// Whether the wait cursor shows over this dialog.
void NativeWaitCursor(NativeWindow* dialog, bool on);
void NativeHideDialog(NativeWindow* dialog);
// The dialog's client area as drawn: 0xRRGGBB, top row first.
bool NativeCapture(NativeWindow* dialog, int* width, int* height, std::vector<std::uint32_t>* pixels);

}  // namespace zn_win32
