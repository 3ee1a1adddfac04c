// The FLTK back end: each modal dialog is a real window built from the
// framework's state and kept in step with it. FLTK's widgets only show that
// state and report the user's actions; the framework decides what they do
// (a click checks a box, a key types into an edit box), so both back ends
// behave alike and keys reach the controls' window procedures as key-down
// and character messages with Windows virtual-key codes.
#include "platform/dialogs/fltk/FltkBackend.h"

#include <X11/Xlib.h>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Multiline_Input.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Slider.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>
#include <FL/x.H>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/ControlKeys.h"
#include "platform/dialogs/EventLoopBackend.h"
#include "platform/dialogs/WindowObject.h"
#include "platform/dialogs/fltk/FontFallback.h"
#include "platform/dialogs/fltk/TextLayout.h"
#include "platform/dialogs/headless/HeadlessDriver.h"

using namespace zn_dialogs;

namespace {

// --- Keys: FLTK's key codes to Windows virtual-key codes.

int VirtualKey(int key)
{
    if (key >= 'a' && key <= 'z')
        return key - 'a' + 'A';
    if (key >= '0' && key <= '9')
        return key;
    if (key >= FL_F + 1 && key <= FL_F + 12)
        return VK_F1 + (key - FL_F - 1);
    if (key >= FL_KP + '0' && key <= FL_KP + '9')
        return VK_NUMPAD0 + (key - FL_KP - '0');
    switch (key) {
    case FL_BackSpace: return VK_BACK;
    case FL_Tab: return VK_TAB;
    case FL_Enter:
    case FL_KP_Enter: return VK_RETURN;
    case FL_Escape: return VK_ESCAPE;
    case ' ': return VK_SPACE;
    case FL_Left: return VK_LEFT;
    case FL_Up: return VK_UP;
    case FL_Right: return VK_RIGHT;
    case FL_Down: return VK_DOWN;
    case FL_Home: return VK_HOME;
    case FL_End: return VK_END;
    case FL_Page_Up: return VK_PRIOR;
    case FL_Page_Down: return VK_NEXT;
    case FL_Insert: return VK_INSERT;
    case FL_Delete: return VK_DELETE;
    case FL_Shift_L:
    case FL_Shift_R: return VK_SHIFT;
    case FL_Control_L:
    case FL_Control_R: return VK_CONTROL;
    case FL_Alt_L:
    case FL_Alt_R: return VK_MENU;
    case FL_Meta_L: return VK_LWIN;
    case FL_Meta_R: return VK_RWIN;
    case FL_Menu: return VK_APPS;
    case FL_Pause: return VK_PAUSE;
    case FL_Caps_Lock: return VK_CAPITAL;
    case FL_Num_Lock: return VK_NUMLOCK;
    case FL_Scroll_Lock: return VK_SCROLL;
    case FL_Print: return VK_SNAPSHOT;
    case FL_KP + '*': return VK_MULTIPLY;
    case FL_KP + '+': return VK_ADD;
    case FL_KP + '-': return VK_SUBTRACT;
    case FL_KP + '.': return VK_DECIMAL;
    case FL_KP + '/': return VK_DIVIDE;
    default: break;
    }
    if (key > ' ' && key < 127) {
        bool shift = false;
        return KeyForCharacter(static_cast<char>(key), &shift);
    }
    return 0;
}

// The characters of the key event, as code points: the named keys' own,
// then what FLTK's text holds (UTF-8, in any script; an input method may
// give several characters at once). Control characters (Delete's 127 too)
// make none, as on Windows.
std::vector<DWORD> EventCharacters(int vk)
{
    if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_SPACE)
        return {KeyCharacter(vk, false)};
    std::vector<DWORD> out;
    const char* t = Fl::event_text();
    const int length = Fl::event_length();
    for (int at = 0; t && at < length;) {
        int n = 0;
        const unsigned cp = fl_utf8decode(t + at, t + length, &n);
        at += std::max(n, 1);
        if (cp >= 32 && cp != 127 && cp < 0x110000)
            out.push_back(static_cast<DWORD>(cp));
    }
    return out;
}

unsigned EventModifiers()
{
    const int s = Fl::event_state();
    return ((s & FL_SHIFT) ? ZN_SHIFT : 0u) | ((s & FL_CTRL) ? ZN_CTRL : 0u) | ((s & FL_ALT) ? ZN_ALT : 0u);
}

// --- Widgets.

// FLTK shows "\r\n" as "\n": an offset in the shown text, in the framework's text.
int FromDisplay(const HWND__* edit, int shown)
{
    const std::string& text = edit->text;
    size_t at = 0;
    for (int n = 0; at < text.size() && n < shown; ++n)
        at += (text.compare(at, 2, "\r\n") == 0) ? 2 : 1;
    return static_cast<int>(at);
}

// An offset of the framework's text in the shown text.
int ToDisplay(const HWND__* edit, size_t offset)
{
    int shown = 0;
    for (size_t at = 0; at < offset && at < edit->text.size(); ++shown)
        at += (edit->text.compare(at, 2, "\r\n") == 0) ? 2 : 1;
    return shown;
}

// The selection FLTK's mouse handling made in an edit box, for the framework.
void SelectFromDisplay(HWND edit, int mark, int position)
{
    if (IsWindow(edit))
        UserSelect(edit, FromDisplay(edit, mark), FromDisplay(edit, position));
}

// The edit box's menu (the right button), each entry the keys that do it.
void EditMenu(HWND edit)
{
    size_t from = 0, to = 0;
    EditSelection(edit, &from, &to);
    const int selected = from != to ? 0 : FL_MENU_INACTIVE;
    const int writable = edit->readOnly ? FL_MENU_INACTIVE : 0;
    const Fl_Menu_Item items[] = {
        {"Cut", 0, nullptr, nullptr, selected | writable, 0, 0, 0, 0},
        {"Copy", 0, nullptr, nullptr, selected, 0, 0, 0, 0},
        {"Paste", 0, nullptr, nullptr, writable, 0, 0, 0, 0},
        {"Delete", 0, nullptr, nullptr, selected | writable | FL_MENU_DIVIDER, 0, 0, 0, 0},
        {"Select All", 0, nullptr, nullptr, 0, 0, 0, 0, 0},
        {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
    };
    const Fl_Menu_Item* chosen = items->popup(Fl::event_x(), Fl::event_y());
    if (!chosen)
        return;
    const struct {
        int vk;
        DWORD ch;
        unsigned modifiers;
    } keys[] = {{'X', 24, ZN_CTRL}, {'C', 3, ZN_CTRL}, {'V', 22, ZN_CTRL}, {VK_DELETE, 0, 0}, {'A', 1, ZN_CTRL}};
    const auto k = keys[chosen - items];
    Later([edit, k] {
        if (IsWindow(edit)) {
            UserFocus(edit);
            UserKey(edit, k.vk, k.ch, false, k.modifiers);
        }
    });
}

// Where a horizontal FLTK slider draws its thumb, as Fl_Slider does.
void ThumbSpan(Fl_Slider* slider, int* left, int* size)
{
    const int X = slider->x() + Fl::box_dx(slider->box());
    const int W = slider->w() - Fl::box_dw(slider->box());
    const int H = slider->h() - Fl::box_dh(slider->box());
    double val = slider->maximum() == slider->minimum()
                     ? 0.5
                     : (slider->value() - slider->minimum()) / (slider->maximum() - slider->minimum());
    val = std::clamp(val, 0.0, 1.0);
    int S = static_cast<int>(slider->slider_size() * W + .5);
    const int T = H / 2 + 1 + 4;
    S = std::max(S, T);
    *left = X + static_cast<int>(val * (W - S) + .5);
    *size = S;
}

// The slider position under the pointer.
int PositionAt(Fl_Slider* slider, int ex)
{
    int left = 0, size = 0;
    ThumbSpan(slider, &left, &size);
    const int X = slider->x() + Fl::box_dx(slider->box());
    const int W = slider->w() - Fl::box_dw(slider->box());
    const double val = W > size ? std::clamp(static_cast<double>(ex - X - size / 2) / (W - size), 0.0, 1.0) : 0.5;
    return static_cast<int>(std::lround(slider->minimum() + val * (slider->maximum() - slider->minimum())));
}

template <class W>
class Routed : public W {
public:
    Routed(HWND hwnd, int x, int y, int w, int h) : W(x, y, w, h), m_hwnd(hwnd) {}

    int handle(int event) override
    {
        HWND hwnd = m_hwnd;
        switch (event) {
        case FL_KEYBOARD:
        case FL_KEYUP:
        case FL_SHORTCUT:
            return 0;  // the dialog window hands keys to the framework
        case FL_FOCUS:
            return GetFocus() == hwnd ? (W::handle(event), 1) : 0;
        case FL_UNFOCUS:
            W::handle(event);
            return 1;
        case FL_ENTER:
        case FL_LEAVE:
            if (hwnd->isLink && this->window())
                this->window()->cursor(event == FL_ENTER ? FL_CURSOR_HAND : FL_CURSOR_DEFAULT);
            W::handle(event);
            return 1;
        case FL_PUSH:
        case FL_DRAG:
        case FL_RELEASE:
            return Mouse(event);
        case FL_PASTE:
            // The X selection or clipboard arrived (a middle click, Ctrl+V):
            // the framework puts it in, as typing would.
            if (hwnd->kind == DlgControlKind::Edit) {
                const std::string text(Fl::event_text() ? Fl::event_text() : "",
                                       static_cast<size_t>(std::max(Fl::event_length(), 0)));
                // It goes where FLTK's caret is: the framework's, or where a
                // middle click put it.
                auto* input = dynamic_cast<Fl_Input*>(static_cast<Fl_Widget*>(this));
                const int mark = input ? input->mark() : 0, position = input ? input->position() : 0;
                Later([hwnd, text, mark, position] {
                    SelectFromDisplay(hwnd, mark, position);
                    UserPaste(hwnd, text);
                });
                return 1;
            }
            return 0;
        default:
            return W::handle(event);
        }
    }

private:
    int Mouse(int event)
    {
        HWND hwnd = m_hwnd;
        switch (hwnd->kind) {
        case DlgControlKind::GroupBox:
            return 0;
        case DlgControlKind::Text:
        case DlgControlKind::Picture:
            if (!(hwnd->style & CS_NOTIFY) && !hwnd->isLink)
                return 0;
            [[fallthrough]];
        case DlgControlKind::PushButton:
        case DlgControlKind::DefPushButton:
        case DlgControlKind::CheckBox:
        case DlgControlKind::RadioButton:
            if (event == FL_RELEASE && Fl::event_inside(this))
                Later([hwnd] { UserClick(hwnd); });
            return 1;
        case DlgControlKind::Edit: {
            if (event == FL_PUSH)
                Later([hwnd] { UserFocus(hwnd); });
            if (event == FL_PUSH && Fl::event_button() == FL_RIGHT_MOUSE) {
                EditMenu(hwnd);
                return 1;
            }
            const int handled = W::handle(event);
            // Typing goes where the click put FLTK's caret, over what the
            // mouse selected. (A middle click pastes: the paste says where.)
            auto* input = dynamic_cast<Fl_Input*>(static_cast<Fl_Widget*>(this));
            if (input && Fl::event_button() != FL_MIDDLE_MOUSE) {
                const int mark = input->mark(), position = input->position();
                Later([hwnd, mark, position] { SelectFromDisplay(hwnd, mark, position); });
            }
            return handled;
        }
        case DlgControlKind::ComboBox:
            // A press opens or closes the list; FLTK's own menu never shows.
            if (event == FL_PUSH)
                Later([hwnd] { UserDropDown(hwnd, !hwnd->droppedDown); });
            return 1;
        case DlgControlKind::Slider:
            if (auto* slider = dynamic_cast<Fl_Slider*>(static_cast<Fl_Widget*>(this))) {
                // A press on the track beside the thumb pages toward it, as
                // on Windows; the thumb itself is dragged.
                if (event == FL_PUSH) {
                    int left = 0, size = 0;
                    ThumbSpan(slider, &left, &size);
                    m_paging = Fl::event_x() < left || Fl::event_x() >= left + size;
                    if (m_paging) {
                        const int clicked = PositionAt(slider, Fl::event_x());
                        Later([hwnd, clicked] { UserSliderTrack(hwnd, clicked); });
                        return 1;
                    }
                    Later([hwnd] { UserFocus(hwnd); });
                }
                if (m_paging)
                    return 1;
            }
            return W::handle(event);
        default:
            if (event == FL_PUSH)
                Later([hwnd] { UserFocus(hwnd); });
            return W::handle(event);
        }
    }

    HWND m_hwnd;
    bool m_paging = false;  // sliders: the press went to the track, not the thumb
};

// A labelled frame, drawn beneath the controls it holds.
class GroupFrame : public Fl_Widget {
public:
    GroupFrame(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {}
    // The caption without its mnemonic marks ("&&" is one "&").
    static std::string Caption(const char* label)
    {
        std::string out;
        for (const char* p = label; p && *p; ++p) {
            if (*p == '&' && p[1]) {
                ++p;
                if (*p != '&') {
                    out += *p;
                    continue;
                }
            }
            out += *p;
        }
        return out;
    }
    void draw() override
    {
        const int fh = labelsize();
        fl_color(FL_DARK3);
        fl_rect(x(), y() + fh / 2, w(), h() - fh / 2);
        fl_color(FL_LIGHT3);
        fl_rect(x() + 1, y() + fh / 2 + 1, w() - 2, h() - fh / 2 - 2);
        const std::string caption = Caption(label());
        if (!caption.empty()) {
            fl_font(labelfont(), fh);
            const int tw = static_cast<int>(fl_width(caption.c_str()));
            fl_color(color());
            fl_rectf(x() + 6, y(), tw + 4, fh + 1);
            fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
            fl_draw(caption.c_str(), x() + 8, y(), tw, fh, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
        }
    }
    int handle(int) override { return 0; }
};

// Draws `lines` from the top of the box (x, y, w, h), each aligned as
// `align` says (left, centred or right), clipped to the box. `underline`:
// every line underlined (links); `mnemonic`: the offset in the first line
// of the one character to underline, or npos.
void DrawLines(const std::vector<std::string>& lines, int x, int y, int w, int h, Fl_Align align, bool underline,
               size_t mnemonic = std::string::npos)
{
    fl_push_clip(x, y, w, h);
    const int lineHeight = fl_height();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int tw = static_cast<int>(fl_width(line.c_str()));
        const int left = (align & FL_ALIGN_RIGHT) ? x + w - tw : (align & FL_ALIGN_LEFT) ? x : x + (w - tw) / 2;
        const int base = y + static_cast<int>(i) * lineHeight + lineHeight - fl_descent();
        fl_draw(line.c_str(), left, base);
        if (underline)
            fl_line(left, base + 1, left + tw, base + 1);
        if (i == 0 && mnemonic < line.size()) {
            const int ux = left + static_cast<int>(fl_width(line.c_str(), static_cast<int>(mnemonic)));
            const int uw = static_cast<int>(fl_width(line.c_str() + mnemonic, 1));
            fl_line(ux, base + 1, ux + uw - 1, base + 1);
        }
    }
    fl_pop_clip();
}

// The lines of `text` in a box of this size with the current font: as many
// as the box holds, the last one ending with "..." when the text is longer.
std::vector<std::string> FitLines(const std::string& text, int w, int h)
{
    const int lines = std::max(1, h / std::max(1, fl_height()));
    return LayOutText(text, w, lines, [](const std::string& t) { return static_cast<int>(fl_width(t.c_str())); });
}

// Static text, wrapped and kept inside its rectangle; links are blue and
// underlined.
class TextBox : public Fl_Box {
public:
    TextBox(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {}
    bool link = false;
    void draw() override
    {
        draw_box();
        const int bx = x() + Fl::box_dx(box()), by = y() + Fl::box_dy(box());
        const int bw = w() - Fl::box_dw(box()), bh = h() - Fl::box_dh(box());
        // "&x" underlines x, as on buttons; "&&" is one "&".
        const std::string text = GroupFrame::Caption(label());
        fl_font(labelfont(), labelsize());
        fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
        const std::vector<std::string> lines = FitLines(text, bw, bh);
        const size_t mnemonic = MnemonicOffset(label());
        DrawLines(lines, bx, by, bw, bh, align(), link,
                  lines.size() == 1 && lines[0] == text ? mnemonic : std::string::npos);
    }

private:
    // Where the mnemonic character is in the text as shown; npos for none.
    static size_t MnemonicOffset(const char* label)
    {
        size_t shown = 0;
        for (const char* p = label; p && *p; ++p, ++shown)
            if (*p == '&' && p[1]) {
                if (p[1] != '&')
                    return shown;
                ++p;
            }
        return std::string::npos;
    }
};

// A multi-line edit box. Its text wraps within the box; read-only, it shows
// its text aligned as its style says (a centred prompt), kept inside the box.
class WrappedInput : public Fl_Multiline_Input {
public:
    WrappedInput(int x, int y, int w, int h) : Fl_Multiline_Input(x, y, w, h) { wrap(1); }
    Fl_Align textAlign = FL_ALIGN_LEFT;
    void draw() override
    {
        if (!readonly()) {
            Fl_Multiline_Input::draw();
            return;
        }
        draw_box();
        const int margin = 3;
        const int bx = x() + Fl::box_dx(box()) + margin, by = y() + Fl::box_dy(box()) + 1;
        const int bw = w() - Fl::box_dw(box()) - 2 * margin, bh = h() - Fl::box_dh(box()) - 2;
        fl_font(textfont(), textsize());
        fl_color(active_r() ? textcolor() : fl_inactive(textcolor()));
        DrawLines(FitLines(value(), bw, bh), bx, by, bw, bh, textAlign, false);
    }
};

// A picture control: the bitmap, centred or at the top left, in its frame.
class PictureBox : public Fl_Box {
public:
    PictureBox(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {}
    std::unique_ptr<Fl_RGB_Image> picture;
    bool centred = false;
    void draw() override
    {
        draw_box();
        if (!picture)
            return;
        fl_push_clip(x() + Fl::box_dx(box()), y() + Fl::box_dy(box()), w() - Fl::box_dw(box()), h() - Fl::box_dh(box()));
        const int px = centred ? x() + (w() - picture->w()) / 2 : x() + Fl::box_dx(box());
        const int py = centred ? y() + (h() - picture->h()) / 2 : y() + Fl::box_dy(box());
        picture->draw(px, py);
        fl_pop_clip();
    }
};

// The open list of a drop-down: drawn over the dialog's other controls,
// as many rows high as the framework says (ControlKeys.h), scrolling. A
// click on an entry chooses it; the keys stay with the drop-down.
class DropList : public Fl_Hold_Browser {
public:
    DropList(HWND combo, int x, int y, int w, int h) : Fl_Hold_Browser(x, y, w, h), m_combo(combo)
    {
        format_char(0);
        visible_focus(0);
        box(FL_BORDER_BOX);
    }
    int handle(int event) override
    {
        switch (event) {
        case FL_FOCUS:
        case FL_KEYBOARD:
        case FL_KEYUP:
        case FL_SHORTCUT:
            return 0;
        case FL_RELEASE: {
            const int handled = Fl_Hold_Browser::handle(event);
            if (!Fl::event_inside(&scrollbar) && value() > 0) {
                HWND combo = m_combo;
                const int index = value() - 1;
                Later([combo, index] { UserChoose(combo, index); });
            }
            return handled;
        }
        default:
            return Fl_Hold_Browser::handle(event);
        }
    }

private:
    HWND m_combo;
};

struct ControlData : HWND__::BackendData {
    Fl_Widget* widget = nullptr;  // owned by the dialog's window
    std::vector<std::string> labels;
    std::vector<Fl_Menu_Item> menu;
    DropList* dropList = nullptr;  // drop-downs; owned by the dialog's window
    std::vector<std::string> dropLabels;
};

// The face to draw `text` in: the dialog's own (FL_HELVETICA) when its font
// has every character, else a face, registered once per family, of an
// installed font that has them. FLTK draws a text in one font only.
Fl_Font FaceFor(const std::string& text)
{
    static const std::string dialogFamily = [] {
        const std::string name = Fl::get_font(FL_HELVETICA);  // " sans": a style letter, then the family
        return name.size() > 1 ? name.substr(1) : std::string("sans");
    }();
    const std::string family = FamilyShowing(dialogFamily, text);
    if (family.empty())
        return FL_HELVETICA;
    static std::map<std::string, Fl_Font> faces;
    static std::deque<std::string> names;  // FLTK keeps the pointer it is given
    auto found = faces.find(family);
    if (found == faces.end()) {
        const Fl_Font face = static_cast<Fl_Font>(FL_FREE_FONT + faces.size());
        names.push_back(" " + family);
        Fl::set_font(face, names.back().c_str());
        found = faces.emplace(family, face).first;
    }
    return found->second;
}

// The face for all the entries of a list, which FLTK draws in one face.
Fl_Font FaceForAll(const std::vector<std::string>& items)
{
    std::string all;
    for (const std::string& item : items)
        all += item;
    return FaceFor(all);
}

// Shows the entries of a list and its choice, scrolled so that the choice is in sight.
void ShowEntries(Fl_Browser* list, std::vector<std::string>* shown, const HWND__* c)
{
    if (*shown != c->items) {
        *shown = c->items;
        list->clear();
        list->textfont(FaceForAll(c->items));
        for (const std::string& item : c->items)
            list->add(item.c_str());
    }
    list->value(c->selection + 1);
    if (c->selection >= 0 && !list->displayed(c->selection + 1))
        list->middleline(c->selection + 1);
}

bool Contains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The control at a point of its dialog that the framework shows and FLTK
// still takes for disabled: FLTK learns of a state when the framework's
// handling of earlier input has changed it, which may come after FLTK has
// read the next click.
HWND InactiveControlAt(HWND dialog, int x, int y)
{
    for (auto& c : dialog->controls) {
        auto* data = dynamic_cast<ControlData*>(c->backend.get());
        if (c->shown && data && data->widget && !data->widget->active() && Contains(c->rect, x, y))
            return c.get();
    }
    return nullptr;
}

// Asks the window manager for a title bar without minimise and maximise
// buttons: a modal dialog minimised on its own would leave the game running
// beneath with nothing to answer. (FLTK rewrites these hints when it sizes
// the window, so this follows every resize.)
void NoMinimiseButton(Fl_Window* window)
{
    if (!window->shown() || !fl_xid(window))
        return;
    enum : long { kFunctions = 1, kDecorations = 2, kMove = 4, kClose = 32, kBorder = 2, kTitle = 8, kMenu = 16 };
    const long hints[5] = {kFunctions | kDecorations, kMove | kClose, kBorder | kTitle | kMenu, 0, 0};
    const Atom motif = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(fl_display, fl_xid(window), motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

class DialogWindow : public Fl_Double_Window {
public:
    DialogWindow(HWND hwnd, int w, int h) : Fl_Double_Window(w, h), m_hwnd(hwnd) {}
    ~DialogWindow() override { Fl::remove_timeout(&ShowAgain, this); }

    // The window goes for good (the dialog ended).
    void Close()
    {
        m_closing = true;
        Fl::remove_timeout(&ShowAgain, this);
        hide();
    }

    int handle(int event) override
    {
        // Minimised all the same (a window manager that ignores the hints):
        // shown again at once, as the modal dialog it is.
        if (event == FL_HIDE && !m_closing && IsWindow(m_hwnd) && m_hwnd->shown)
            Fl::add_timeout(0.05, &ShowAgain, this);
        // FLTK offers a key as a shortcut when none of its widgets has the
        // focus, as for a moment after a window above closed: the key is the
        // player's all the same and goes to the framework like any other.
        if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
            const int vk = VirtualKey(Fl::event_key());
            const unsigned modifiers = EventModifiers();
            // With Alt the key makes a system character, as on a US keyboard
            // (what mnemonics answer to); with Ctrl a letter's control
            // character (Ctrl+C copies) and other keys none.
            const std::vector<DWORD> chars = (modifiers & (ZN_CTRL | ZN_ALT))
                                                 ? std::vector<DWORD>{KeyCharacterWith(vk, modifiers)}
                                                 : EventCharacters(vk);
            const bool system = (modifiers & ZN_ALT) || vk == VK_MENU || vk == VK_F10;
            HWND dialog = m_hwnd;
            if (vk || !chars.empty())
                Later([dialog, vk, chars, system, modifiers] {
                    // Keys belong to the dialog on top, whichever window FLTK gave them to.
                    HWND active = ModalStack().empty() ? dialog : ModalStack().back();
                    HWND focus = GetFocus();
                    HWND target = IsWindow(focus) && (focus == active || focus->parent == active) ? focus : active;
                    // The key with its first character; any more (an input
                    // method's) follow as characters of no key.
                    UserKey(target, vk, chars.empty() ? 0 : chars[0], system, modifiers);
                    for (size_t i = 1; i < chars.size(); ++i)
                        UserKey(target, 0, chars[i], system, modifiers);
                });
            return 1;
        }
        if (event == FL_KEYUP)
            return 1;
        if (event == FL_PUSH && ClosesDropDown())
            return 1;
        if (event == FL_PUSH || event == FL_RELEASE)
            return Fl_Double_Window::handle(event) || ClickOnInactive(event);
        return Fl_Double_Window::handle(event);
    }

private:
    // A press outside an open drop-down list and its box closes the list
    // and goes no further, as on Windows.
    bool ClosesDropDown()
    {
        for (auto& c : m_hwnd->controls) {
            auto* data = dynamic_cast<ControlData*>(c->backend.get());
            if (!c->droppedDown || !data || !data->dropList)
                continue;
            if (Fl::event_inside(data->dropList) || Fl::event_inside(data->widget))
                return false;
            HWND combo = c.get();
            Later([combo] { UserDropDown(combo, false); });
            return true;
        }
        return false;
    }

    // A click no widget took, on a control FLTK shows disabled: the framework
    // decides when it comes to the click, as for any other, whether the
    // control takes it, so a button the key before enabled is pressed.
    int ClickOnInactive(int event)
    {
        if (event == FL_PUSH) {
            m_pressed = InactiveControlAt(m_hwnd, Fl::event_x(), Fl::event_y());
            if (m_pressed && m_pressed->kind == DlgControlKind::Edit) {
                HWND edit = m_pressed;
                Later([edit] {
                    if (IsWindow(edit) && edit->enabled)
                        UserFocus(edit);
                });
            }
            return m_pressed ? 1 : 0;
        }
        HWND pressed = m_pressed;
        m_pressed = nullptr;
        if (!pressed)
            return 0;
        if (!IsWindow(pressed) || !Contains(pressed->rect, Fl::event_x(), Fl::event_y()))
            return 1;  // let go elsewhere: no click
        switch (pressed->kind) {
        case DlgControlKind::PushButton:
        case DlgControlKind::DefPushButton:
        case DlgControlKind::CheckBox:
        case DlgControlKind::RadioButton:
            Later([pressed] { UserClick(pressed); });  // takes it only when enabled by then
            break;
        default:
            break;
        }
        return 1;
    }

    static void ShowAgain(void* data)
    {
        auto* window = static_cast<DialogWindow*>(data);
        if (!window->m_closing && IsWindow(window->m_hwnd) && window->m_hwnd->shown && !window->visible())
            window->show();
    }

    HWND m_hwnd;
    HWND m_pressed = nullptr;  // the disabled control a press went to
    bool m_closing = false;
};

struct DialogData : HWND__::BackendData {
    DialogWindow* window = nullptr;  // deleted by EndModal
    bool waitCursor = false;         // as last shown
};

std::string ForDisplay(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

Fl_Align TextAlign(unsigned style)
{
    const Fl_Align side = (style & CS_CENTER) ? FL_ALIGN_CENTER : (style & CS_RIGHT) ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT;
    return static_cast<Fl_Align>(side | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
}

struct TimerData {
    HWND window;
    UINT_PTR id;
    double seconds;
};

void TimerFired(void* data)
{
    auto* t = static_cast<TimerData*>(data);
    PostMessage(t->window, WM_TIMER, static_cast<WPARAM>(t->id));
    Fl::repeat_timeout(t->seconds, &TimerFired, data);
}

class FltkBackend final : public ZnEventLoopBackend {
public:
    const char* Name() const override { return "fltk"; }

    RECT Screen() override
    {
        int x = 0, y = 0, w = 1024, h = 768;
        Fl::screen_xywh(x, y, w, h);
        return {x, y, x + w, y + h};
    }

    bool ShowModal(HWND dialog) override
    {
        const RECT client = dialog->ClientRect();
        auto* window = new DialogWindow(dialog, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
        auto data = std::make_unique<DialogData>();
        data->window = window;
        dialog->backend = std::move(data);
        // Group boxes first, so that they are drawn beneath what they hold.
        for (int pass = 0; pass < 2; ++pass)
            for (auto& c : dialog->controls)
                if ((c->kind == DlgControlKind::GroupBox) == (pass == 0))
                    Build(c.get());
        // Open drop-down lists last, over everything else.
        for (auto& c : dialog->controls)
            if (c->kind == DlgControlKind::ComboBox)
                if (auto* data = dynamic_cast<ControlData*>(c->backend.get())) {
                    data->dropList = new DropList(c.get(), c->rect.left, c->rect.bottom, 10, 10);
                    data->dropList->textsize(DialogFontPixelSize(dialog->units));
                    data->dropList->hide();
                }
        window->end();
        window->callback([](Fl_Widget*, void* d) { Later([d] { UserClose(static_cast<HWND>(d)); }); }, dialog);
        window->set_modal();
        ApplyDialog(dialog);
        for (auto& c : dialog->controls)
            Apply(c.get());
        window->show();
        NoMinimiseButton(window);
        if (HWND f = GetFocus(); IsWindow(f) && f->parent == dialog)
            Apply(f);
        Fl::flush();
        return true;
    }

    void EndModal(HWND dialog) override
    {
        auto* data = dynamic_cast<DialogData*>(dialog->backend.get());
        for (auto& c : dialog->controls)
            c->backend.reset();
        if (data && data->window) {
            data->window->Close();
            delete data->window;
        }
        dialog->backend.reset();
        Fl::flush();
    }


    void TimerSet(HWND window, UINT_PTR id, UINT elapse) override
    {
        TimerKilled(window, id);
        auto* t = new TimerData{window, id, elapse / 1000.0};
        m_timers[{window, id}] = t;
        Fl::add_timeout(t->seconds, &TimerFired, t);
    }

    void TimerKilled(HWND window, UINT_PTR id) override
    {
        auto it = m_timers.find({window, id});
        if (it == m_timers.end())
            return;
        Fl::remove_timeout(&TimerFired, it->second);
        delete it->second;
        m_timers.erase(it);
    }

    void Beep(UINT type) override
    {
        switch (type) {
        case MB_ICONEXCLAMATION: fl_beep(FL_BEEP_NOTIFICATION); break;
        case MB_ICONHAND: fl_beep(FL_BEEP_ERROR); break;
        case MB_ICONQUESTION: fl_beep(FL_BEEP_QUESTION); break;
        case MB_ICONASTERISK: fl_beep(FL_BEEP_MESSAGE); break;
        default: fl_beep(FL_BEEP_DEFAULT); break;
        }
    }

    // The X clipboard, as FLTK keeps it (lines end with "\n" there).
    void CopyToClipboard(const std::string& text) override
    {
        const std::string shown = ForDisplay(text);
        Fl::copy(shown.data(), static_cast<int>(shown.size()), 1);
    }

    // FLTK delivers the clipboard as FL_PASTE to the edit box's widget, at
    // once when this program holds it, else when its owner answers.
    void RequestPaste(HWND edit) override
    {
        auto* data = dynamic_cast<ControlData*>(edit->backend.get());
        if (data && data->widget)
            Fl::paste(*data->widget, 1);
    }

    // Which dialogs show it is the framework's state (HWND__::waitCursor).
    void WaitCursor(bool) override { Fl::flush(); }

    bool Capture(HWND dialog, int* width, int* height, std::vector<std::uint32_t>* pixels) override
    {
        auto* data = IsWindow(dialog) ? dynamic_cast<DialogData*>(dialog->backend.get()) : nullptr;
        if (!data || !data->window || !data->window->shown())
            return false;
        DialogWindow* window = data->window;
        window->wait_for_expose();
        window->redraw();
        Fl::flush();
        XSync(fl_display, False);
        window->make_current();
        const int w = window->w(), h = window->h();
        uchar* rgb = fl_read_image(nullptr, 0, 0, w, h);
        if (!rgb)
            return false;
        pixels->resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (size_t i = 0; i < pixels->size(); ++i)
            (*pixels)[i] = (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
        delete[] rgb;
        *width = w;
        *height = h;
        return true;
    }

private:
    // Widgets queue the user's actions (Later) while FLTK handles an event.
    void WaitForEvents(double seconds) override { Fl::wait(seconds); }
    void PumpEvents() override { Fl::check(); }

    void Build(HWND c)
    {
        const int x = c->rect.left, y = c->rect.top;
        const int w = std::max<LONG>(c->rect.right - c->rect.left, 1), h = std::max<LONG>(c->rect.bottom - c->rect.top, 1);
        Fl_Widget* widget = nullptr;
        switch (c->kind) {
        case DlgControlKind::PushButton:
        case DlgControlKind::DefPushButton:
            widget = new Routed<Fl_Button>(c, x, y, w, h);
            break;
        case DlgControlKind::CheckBox:
            widget = new Routed<Fl_Check_Button>(c, x, y, w, h);
            break;
        case DlgControlKind::RadioButton:
            widget = new Routed<Fl_Round_Button>(c, x, y, w, h);
            break;
        case DlgControlKind::GroupBox:
            widget = new GroupFrame(x, y, w, h);
            break;
        case DlgControlKind::Text:
            widget = new Routed<TextBox>(c, x, y, w, h);
            break;
        case DlgControlKind::Picture: {
            auto* p = new Routed<PictureBox>(c, x, y, w, h);
            p->centred = (c->style & CS_CENTERIMAGE) != 0;
            p->box((c->style & CS_SUNKEN) ? FL_THIN_DOWN_BOX : (c->style & CS_BORDER) ? FL_BORDER_BOX : FL_NO_BOX);
            widget = p;
            break;
        }
        case DlgControlKind::Edit: {
            Fl_Input* input = nullptr;
            if (c->style & CS_MULTILINE) {
                auto* lines = new Routed<WrappedInput>(c, x, y, w, h);
                lines->textAlign = (c->style & CS_CENTER) ? FL_ALIGN_CENTER : (c->style & CS_RIGHT) ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT;
                input = lines;
            } else {
                input = new Routed<Fl_Input>(c, x, y, w, h);
            }
            input->when(FL_WHEN_NEVER);
            widget = input;
            break;
        }
        case DlgControlKind::ComboBox: {
            widget = new Routed<Fl_Choice>(c, x, y, w, h);
            break;
        }
        case DlgControlKind::ListBox: {
            auto* list = new Routed<Fl_Hold_Browser>(c, x, y, w, h);
            list->format_char(0);
            // The choice is taken at the press, right after the focus it
            // brings, so that a click into an unfocused list keeps it.
            list->when(FL_WHEN_CHANGED);
            list->callback([](Fl_Widget* wd, void* d) {
                const int index = static_cast<Fl_Hold_Browser*>(wd)->value() - 1;
                if (index >= 0)
                    Later([d, index] { UserChoose(static_cast<HWND>(d), index); });
            }, c);
            widget = list;
            break;
        }
        case DlgControlKind::Slider: {
            auto* slider = new Routed<Fl_Slider>(c, x, y, w, h);
            slider->type(FL_HOR_NICE_SLIDER);
            slider->step(1);
            slider->box(FL_FLAT_BOX);
            slider->callback([](Fl_Widget* wd, void* d) {
                const int position = static_cast<int>(static_cast<Fl_Slider*>(wd)->value());
                Later([d, position] { UserSlide(static_cast<HWND>(d), position); });
            }, c);
            widget = slider;
            break;
        }
        }
        const int fontSize = DialogFontPixelSize(c->parent->units);
        widget->labelsize(fontSize);
        if (auto* input = dynamic_cast<Fl_Input*>(widget))
            input->textsize(fontSize);
        if (auto* menu = dynamic_cast<Fl_Choice*>(widget))
            menu->textsize(fontSize);
        if (auto* browser = dynamic_cast<Fl_Browser*>(widget))
            browser->textsize(fontSize);
        auto data = std::make_unique<ControlData>();
        data->widget = widget;
        c->backend = std::move(data);
    }

    void ApplyDialog(HWND d) override
    {
        auto* data = dynamic_cast<DialogData*>(d->backend.get());
        if (!data || !data->window)
            return;
        DialogWindow* window = data->window;
        if (!d->shown) {  // ended: gone from the screen before its loop returns
            window->Close();
            return;
        }
        if (data->waitCursor != d->waitCursor) {
            data->waitCursor = d->waitCursor;
            window->cursor(d->waitCursor ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
        }
        window->copy_label(d->text.c_str());
        const RECT client = d->ClientRect();
        window->resize(d->rect.left + kDialogFrame, d->rect.top + kDialogCaption, std::max<LONG>(client.right, 1),
                       std::max<LONG>(client.bottom, 1));
        NoMinimiseButton(window);
        window->redraw();
    }

    void Apply(HWND c) override
    {
        auto* data = dynamic_cast<ControlData*>(c->backend.get());
        if (!data || !data->widget)
            return;
        Fl_Widget* w = data->widget;
        w->resize(c->rect.left, c->rect.top, std::max<LONG>(c->rect.right - c->rect.left, 1),
                  std::max<LONG>(c->rect.bottom - c->rect.top, 1));
        switch (c->kind) {
        case DlgControlKind::Edit: {
            auto* input = static_cast<Fl_Input*>(w);
            const std::string shown = ForDisplay(c->text);
            if (shown != input->value())
                input->value(shown.c_str());
            input->textfont(FaceFor(shown));
            size_t from = 0, to = 0;
            EditSelection(c, &from, &to);
            const size_t caret = CaretOf(c);
            // The selection shows while the box has the focus, as on Windows.
            const int position = ToDisplay(c, caret);
            const int mark = GetFocus() == c ? ToDisplay(c, caret == from ? to : from) : position;
            // While the mouse is selecting in it, FLTK's selection is the
            // one being made; the framework hears of it at each move.
            if (Fl::pushed() != input && (input->position() != position || input->mark() != mark))
                input->position(position, mark);
            input->readonly(c->readOnly ? 1 : 0);
            input->box(FL_DOWN_BOX);
            break;
        }
        case DlgControlKind::ComboBox: {
            auto* choice = static_cast<Fl_Choice*>(w);
            if (data->labels != c->items) {
                data->labels = c->items;
                data->menu.assign(data->labels.size() + 1, Fl_Menu_Item{});
                for (size_t i = 0; i < data->labels.size(); ++i) {
                    data->menu[i].text = data->labels[i].c_str();
                    data->menu[i].labelsize_ = static_cast<Fl_Fontsize>(choice->textsize());
                    data->menu[i].labelfont_ = FaceFor(data->labels[i]);
                }
                choice->menu(data->menu.data());
            }
            choice->value(c->selection >= 0 && c->selection < static_cast<int>(c->items.size()) ? c->selection : -1);
            PlaceDropList(c, data);
            break;
        }
        case DlgControlKind::ListBox: {
            ShowEntries(static_cast<Fl_Hold_Browser*>(w), &data->labels, c);
            break;
        }
        case DlgControlKind::Slider: {
            auto* slider = static_cast<Fl_Slider*>(w);
            slider->bounds(c->sliderMin, c->sliderMax);
            slider->slider_size(0.08);
            slider->value(c->sliderPos);
            break;
        }
        case DlgControlKind::CheckBox:
        case DlgControlKind::RadioButton:
            w->copy_label(c->text.c_str());
            w->labelfont(FaceFor(c->text));
            static_cast<Fl_Button*>(w)->value(c->check ? 1 : 0);
            break;
        case DlgControlKind::PushButton:
        case DlgControlKind::DefPushButton:
            w->copy_label(c->text.c_str());
            w->labelfont(FaceFor(c->text));
            w->box(c->isDefault ? FL_BORDER_BOX : FL_UP_BOX);
            if (c->isDefault)
                w->color(FL_BACKGROUND_COLOR);
            break;
        case DlgControlKind::Text: {
            auto* text = static_cast<TextBox*>(w);
            text->copy_label(ForDisplay(c->text).c_str());
            text->labelfont(FaceFor(c->text));
            text->align(TextAlign(c->style));
            text->link = c->isLink;
            text->labelcolor(c->isLink ? FL_BLUE : FL_FOREGROUND_COLOR);
            text->box((c->style & CS_SUNKEN) ? FL_THIN_DOWN_BOX : (c->style & CS_BORDER) ? FL_BORDER_FRAME : FL_NO_BOX);
            break;
        }
        case DlgControlKind::GroupBox:
            w->copy_label(c->text.c_str());
            w->labelfont(FaceFor(c->text));
            break;
        case DlgControlKind::Picture: {
            auto* picture = static_cast<PictureBox*>(w);
            picture->picture.reset();
            if (c->pictureWidth > 0 && c->pictureHeight > 0) {
                m_rgb.resize(c->picture.size() * 3);
                for (size_t i = 0; i < c->picture.size(); ++i) {
                    m_rgb[3 * i] = static_cast<uchar>(c->picture[i] >> 16);
                    m_rgb[3 * i + 1] = static_cast<uchar>(c->picture[i] >> 8);
                    m_rgb[3 * i + 2] = static_cast<uchar>(c->picture[i]);
                }
                Fl_RGB_Image source(m_rgb.data(), c->pictureWidth, c->pictureHeight, 3);
                picture->picture.reset(static_cast<Fl_RGB_Image*>(source.copy()));
            }
            break;
        }
        }
        if (c->shown)
            w->show();
        else
            w->hide();
        if (c->enabled)
            w->activate();
        else
            w->deactivate();
        if (GetFocus() == c && Fl::focus() != w && w->visible())
            w->take_focus();
        if (w->window())
            w->window()->redraw();
    }

    // The open list of a drop-down below its box (above it when the dialog
    // has no room below), as many rows as the framework gives it.
    void PlaceDropList(HWND c, ControlData* data)
    {
        DropList* list = data->dropList;
        if (!list)
            return;
        if (!c->droppedDown || !c->shown || !c->enabled) {
            list->hide();
            return;
        }
        const RECT screen = Screen();
        const int rows = DropDownRows(c, static_cast<int>(screen.bottom - screen.top));
        ShowEntries(list, &data->dropLabels, c);  // first: its entries choose its face
        fl_font(list->textfont(), list->textsize());
        const int rowHeight = fl_height() + 2;
        const int client = static_cast<int>(c->parent->ClientRect().bottom);
        const int below = client - static_cast<int>(c->rect.bottom), above = static_cast<int>(c->rect.top);
        int h = rows * rowHeight + Fl::box_dh(list->box());
        const bool down = below >= h || below >= above;
        h = std::min(h, std::max(down ? below : above, rowHeight));
        const int y = down ? static_cast<int>(c->rect.bottom) : static_cast<int>(c->rect.top) - h;
        list->resize(c->rect.left, y, c->rect.right - c->rect.left, h);
        list->show();
    }

    std::map<std::pair<HWND, UINT_PTR>, TimerData*> m_timers;
    std::vector<uchar> m_rgb;
};

}  // namespace

std::unique_ptr<ZnDialogBackend> MakeFltkBackend(std::string* why)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        if (why)
            *why = "DISPLAY is not set";
        return nullptr;
    }
    // FLTK ends the program when it cannot open the display: open it here
    // and hand it over.
    // A new connection right after other clients went away can be refused
    // for a moment (seen on Xvfb): try again for a second before giving up.
    Display* connection = XOpenDisplay(nullptr);
    for (int attempt = 0; !connection && attempt < 20; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        connection = XOpenDisplay(nullptr);
    }
    if (!connection) {
        if (why)
            *why = std::string("cannot open display ") + display;
        return nullptr;
    }
    fl_open_display(connection);
    Fl::scheme("gtk+");
    // A press in selected text selects anew, as in Windows' edit boxes,
    // instead of starting to drag the text away.
    Fl::dnd_text_ops(0);
    return std::make_unique<FltkBackend>();
}
