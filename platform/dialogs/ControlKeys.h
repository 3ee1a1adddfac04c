// Inside the framework: what the keyboard does to each kind of control, as
// the platform's own controls behave. The rules are the same for every back
// end: a back end maps its events onto the framework's user actions
// (WindowObject.h), and the controls' default window procedures and the
// dialog manager apply these rules; a back end that shows the system's own
// controls can ask them what the framework expects.
#pragma once

#include <cstddef>
#include <string>

#include "platform/dialogs/WinUser.h"

struct HWND__;

// Slider notifications (WM_HSCROLL low word), besides TB_THUMBTRACK and
// TB_ENDTRACK (WinUser.h).
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_TOP 6
#define TB_BOTTOM 7

namespace zn_dialogs {

// --- Lists (list boxes and drop-downs).

// The entry a navigation key chooses in a list of `count` entries showing
// `pageRows` rows, from `selection` (-1: none, as if before the first):
// Up/Left one back, Down/Right one on, PgUp/PgDn a page less one row back
// or on, Home the first, End the last; always within the list. Returns
// `selection` for any other key, and -1 for an empty list.
int ListKeySelection(int vk, int selection, int count, int pageRows);
// The entry a typed character chooses: the next one after `selection`
// (wrapping) whose text starts with that character, without regard to
// letter case; `selection` when none does.
int ListCharSelection(const HWND__* list, DWORD character);
// The rows a list box shows (at least 1): its height in entries.
int ListPageRows(const HWND__* list);
// A drop-down's list, when open: the rows it shows (the template's height
// for the list, at most a third of the screen's height, at least one row)
// and the height of one row in pixels.
int DropDownRows(const HWND__* combo, int screenHeight);
int ListRowHeight(const HWND__* list);

// --- Sliders.

struct SliderMove {
    int position;  // the new position, within the range
    int code;      // the WM_HSCROLL notification: TB_LINEUP ... TB_BOTTOM
};
// What a key does to a slider: Left/Up a line back, Right/Down a line on,
// PgUp/PgDn a page, Home the minimum, End the maximum. False for other keys.
// The window procedure then sends WM_HSCROLL with the code, the custom-draw
// notification of the redrawn slider and TB_ENDTRACK.
bool SliderKeyMove(const HWND__* slider, int vk, SliderMove* move);
// A click on the track beside the thumb, at the position `clicked`: one
// page toward it (TB_PAGEUP/TB_PAGEDOWN), never past it.
SliderMove SliderTrackMove(const HWND__* slider, int clicked);

// --- Radio groups and Tab.

// The radio button an arrow moves to (and checks) from `radio`: the next
// (Right/Down) or previous (Left/Up) shown and enabled button of its group,
// wrapping round; null when there is none other.
HWND__* RadioArrowTarget(HWND__* radio, bool forward);
// Where Tab stops for the tab stop `control`: for a radio button, the
// checked button of its group when that one is shown and enabled;
// otherwise `control` itself.
HWND__* TabEntryOf(HWND__* control);
// The control Tab (or Shift+Tab) gives the focus to from `from` (null: from
// before the first control, or after the last one backwards): the next
// control, in tab order and wrapping round, that Tab stops at (IsTabStop;
// a radio group counts once, entered at TabEntryOf); null when none.
HWND__* NextTabStop(HWND__* dialog, HWND__* from, bool backwards);

// --- Edit boxes.

// The selected text of an edit box as byte offsets into its text (start <=
// end; equal when nothing is selected, both at the caret).
void EditSelection(const HWND__* edit, size_t* start, size_t* end);
// Selects bytes [anchor, caret) of the edit box's text (each snapped back to
// the start of its character); caret -1 is the end.
void SetEditSelection(HWND__* edit, int anchor, int caret);
// The number of characters (code points) of UTF-8 text.
size_t CharacterCount(const std::string& text);

}  // namespace zn_dialogs
