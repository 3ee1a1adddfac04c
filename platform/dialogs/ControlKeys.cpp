// The keyboard rules of the controls (ControlKeys.h).
#include "platform/dialogs/ControlKeys.h"

#include <algorithm>
#include <cctype>

#include "platform/dialogs/WindowObject.h"

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so a byte that passes this test is never the
// start of a character.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first character of UTF-8 text as a code point, ASCII letters in lower case.
DWORD FirstFolded(const std::string& text)
{
    if (text.empty())
        return 0;
    const unsigned char c = static_cast<unsigned char>(text[0]);
    if (c < 0x80)
        return static_cast<DWORD>(std::tolower(c));
    // The lead byte tells how many bytes follow, and the mask keeps only its payload bits. For E2
    // 82 AC, more is 2 and the mask 0x0F, so cp goes 0x2, 0x82, 0x20AC.
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    DWORD cp = c & (0x3F >> more);
    // The size check ends the loop early on text cut off in the middle of a character.
    for (size_t i = 1; i <= static_cast<size_t>(more) && i < text.size(); ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return cp;
}

bool InGroupOf(HWND__* control, HWND__* radio)
{
    // Outside radio buttons a control is a group of its own, so the test falls back to identity.
    if (!radio || radio->kind != DlgControlKind::RadioButton || control->kind != DlgControlKind::RadioButton)
        return control == radio;
    const auto group = zn_dialogs::RadioGroup(radio);
    return std::find(group.begin(), group.end(), control) != group.end();
}

}  // namespace

namespace zn_dialogs {

int ListKeySelection(int vk, int selection, int count, int pageRows)
{
    if (count <= 0)
        return -1;
    // One row of the old page stays in view: 10 rows move by 9. The minimum of 1 keeps the page
    // keys working in a one-row list.
    const int page = std::max(1, pageRows - 1);
    int to = selection;
    switch (vk) {
    case VK_UP:
    case VK_LEFT: to = selection < 0 ? 0 : selection - 1; break;
    case VK_DOWN:
    case VK_RIGHT: to = selection + 1; break;
    case VK_PRIOR: to = selection < 0 ? 0 : selection - page; break;
    case VK_NEXT: to = selection < 0 ? page - 1 : selection + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    default: return selection;
    }
    return std::clamp(to, 0, count - 1);
}

int ListCharSelection(const HWND__* list, DWORD character)
{
    const int n = static_cast<int>(list->items.size());
    // Folds just as FirstFolded does, ASCII only, so other letters match only in the same case.
    const DWORD want = character < 0x80 ? static_cast<DWORD>(std::tolower(static_cast<int>(character))) : character;
    for (int step = 1; step <= n; ++step) {
        // With 3 entries and entry 2 selected, the search visits 0, 1, then 2 itself. With no
        // selection it begins at entry 0.
        const int i = ((list->selection < 0 ? -1 : list->selection) + step) % n;
        if (FirstFolded(list->items[static_cast<size_t>(i)]) == want)
            return i;
    }
    return list->selection;
}

int ListRowHeight(const HWND__* list)
{
    // At least 1, because ListPageRows and DropDownRows divide by this height.
    return list->parent ? std::max(1, list->parent->units.cy + 1) : 14;
}

int ListPageRows(const HWND__* list)
{
    return std::max(1, static_cast<int>(list->rect.bottom - list->rect.top) / ListRowHeight(list));
}

int DropDownRows(const HWND__* combo, int screenHeight)
{
    const int row = ListRowHeight(combo);
    // With a list height of 100, a screen height of 600 and 14-pixel rows, min(100, 200) / 14
    // gives 7 rows; the next line reduces that to the number of entries.
    const int fit = std::max(1, std::min(combo->dropHeight, screenHeight / 3) / row);
    return std::max(1, std::min(fit, static_cast<int>(combo->items.size())));
}

bool SliderKeyMove(const HWND__* slider, int vk, SliderMove* move)
{
    // An inverted range collapses to the minimum, since std::clamp needs lo <= hi.
    const int lo = slider->sliderMin, hi = std::max(slider->sliderMin, slider->sliderMax);
    const int at = std::clamp(slider->sliderPos, lo, hi);
    const int page = std::max(1, slider->sliderPage);
    switch (vk) {
    case VK_LEFT:
    case VK_UP: *move = {at - 1, TB_LINEUP}; break;
    case VK_RIGHT:
    case VK_DOWN: *move = {at + 1, TB_LINEDOWN}; break;
    case VK_PRIOR: *move = {at - page, TB_PAGEUP}; break;
    case VK_NEXT: *move = {at + page, TB_PAGEDOWN}; break;
    case VK_HOME: *move = {lo, TB_TOP}; break;
    case VK_END: *move = {hi, TB_BOTTOM}; break;
    default: return false;
    }
    // At an end of the range the position stays put, but the key still counts as handled and keeps
    // its code.
    move->position = std::clamp(move->position, lo, hi);
    return true;
}

SliderMove SliderTrackMove(const HWND__* slider, int clicked)
{
    const int lo = slider->sliderMin, hi = std::max(slider->sliderMin, slider->sliderMax);
    const int at = std::clamp(slider->sliderPos, lo, hi);
    const int page = std::max(1, slider->sliderPage);
    clicked = std::clamp(clicked, lo, hi);
    // From 50 with a page of 10, a click at 35 moves to 40 and one at 45 stops at 45.
    if (clicked < at)
        return {std::max(at - page, clicked), TB_PAGEUP};
    return {std::min(at + page, clicked), TB_PAGEDOWN};
}

HWND__* RadioArrowTarget(HWND__* radio, bool forward)
{
    const std::vector<HWND__*> group = RadioGroup(radio);
    const int n = static_cast<int>(group.size());
    const int at = static_cast<int>(std::find(group.begin(), group.end(), radio) - group.begin());
    // std::find gives the end, hence at == n, when the button is not in the group.
    if (at >= n)
        return nullptr;
    for (int step = 1; step < n; ++step) {
        // The second modulo keeps the index positive: from 0 backwards in a group of 3, -1 % 3 is
        // -1, and adding 3 gives 2.
        HWND__* r = group[static_cast<size_t>(((at + (forward ? step : -step)) % n + n) % n)];
        if (r->shown && r->enabled)
            return r;
    }
    return nullptr;
}

HWND__* TabEntryOf(HWND__* control)
{
    if (!control || control->kind != DlgControlKind::RadioButton)
        return control;
    for (HWND__* r : RadioGroup(control))
        if (r->check && r->shown && r->enabled)
            return r;
    return control;
}

HWND__* NextTabStop(HWND__* dialog, HWND__* from, bool backwards)
{
    auto& cs = dialog->controls;
    const int n = static_cast<int>(cs.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (cs[static_cast<size_t>(i)].get() == from)
            at = i;
    // Without a known start, the first step must land on control 0 going forwards or n - 1 going
    // backwards.
    const int start = at >= 0 ? at : (backwards ? n : -1);
    for (int step = 1; step <= n; ++step) {
        HWND__* c = cs[static_cast<size_t>(((start + (backwards ? -step : step)) % n + n) % n)].get();
        if (!IsTabStop(c))
            continue;
        HWND__* entry = TabEntryOf(c);
        // This also rejects `from` itself when the search comes full circle, so a sole tab stop
        // yields null.
        if (at >= 0 && InGroupOf(entry, from))
            continue;  // Tab leaves the radio group it is in
        return entry;
    }
    return nullptr;
}

void EditSelection(const HWND__* edit, size_t* start, size_t* end)
{
    // A negative anchor means no selection, so both ends fall on the caret; a stored anchor beyond
    // the text is cut to its length.
    const size_t caret = CaretOf(edit);
    const size_t anchor =
        edit->anchor < 0 ? caret : std::min(static_cast<size_t>(edit->anchor), edit->text.size());
    *start = std::min(caret, anchor);
    *end = std::max(caret, anchor);
}

void SetEditSelection(HWND__* edit, int anchor, int caret)
{
    // Offset 1 in a two-byte character moves back to 0, so no selection edge splits a character.
    auto snap = [&](int at) {
        size_t i = at < 0 ? edit->text.size() : std::min(static_cast<size_t>(at), edit->text.size());
        while (i > 0 && i < edit->text.size() && IsContinuation(edit->text[i]))
            --i;
        return static_cast<int>(i);
    };
    edit->caret = snap(caret);
    edit->anchor = snap(anchor);
    // Compared after snapping, so two offsets inside one character also count as no selection.
    if (edit->anchor == edit->caret)
        edit->anchor = -1;
}

size_t CharacterCount(const std::string& text)
{
    // Each character has exactly one byte that is not a continuation: an ASCII letter plus a
    // two-byte one is 3 bytes but counts 2.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

}  // namespace zn_dialogs
