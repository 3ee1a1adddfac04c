/*
 * Carries out the control classes' calls on the window state that m_hWnd points to. Combo boxes
 * and list boxes share one set of item functions, so both treat indexes and the selection alike.
 * The state is touched only after IsWindow accepts the handle; otherwise setters do nothing and
 * getters answer with a fixed value such as 0 or -1. Changes are reported through
 * zn_dialogs::Changed, except the text limit, which is just stored; a slider's range and position
 * go through Repaint, which also queues a paint message.
 */
#include "platform/dialogs/Controls.h"

#include <algorithm>
#include <strings.h>

#include "platform/dialogs/WindowObject.h"

namespace {

// Slider changes repaint it, which sends its custom-draw notification from
// the message loop (as painting does).
void Repaint(HWND slider)
{
    zn_dialogs::Changed(slider);
    // While paintPending is set, further changes post nothing, so several position changes in a
    // row put one WM_PAINT in the queue instead of one each.
    if (!slider->paintPending) {
        slider->paintPending = true;
        PostMessage(slider, WM_PAINT);
    }
}

int AddItem(HWND w, const char* text)
{
    if (!IsWindow(w))
        return -1;
    const std::string item = text ? text : "";
    auto& items = w->items;
    size_t at = items.size();
    // With CS_SORT the text goes behind the items that are smaller or equal, ignoring case: "b"
    // added to "A", "B", "C" lands at index 2. The search relies on the items already being in
    // that order.
    if (w->style & CS_SORT)
        at = static_cast<size_t>(std::upper_bound(items.begin(), items.end(), item,
                                                  [](const std::string& a, const std::string& b) {
                                                      return ::strcasecmp(a.c_str(), b.c_str()) < 0;
                                                  }) -
                                 items.begin());
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), item);
    // The selection is an index, so it must move along with its item: with item 2 selected, an
    // insertion at 1 makes it 3. No selection is -1, below any position, and stays -1.
    if (w->selection >= static_cast<int>(at))
        ++w->selection;
    zn_dialogs::Changed(w);
    return static_cast<int>(at);
}

int InsertItem(HWND w, int index, const char* text)
{
    if (!IsWindow(w))
        return -1;
    auto& items = w->items;
    if (index < 0)
        index = static_cast<int>(items.size());
    // An index equal to the count is still valid and appends. A larger one is refused before the
    // list is touched.
    if (index > static_cast<int>(items.size()))
        return -1;
    items.insert(items.begin() + index, text ? text : "");
    if (w->selection >= index)
        ++w->selection;
    zn_dialogs::Changed(w);
    return index;
}

int DeleteItem(HWND w, UINT index)
{
    // A negative index from a caller arrives as a huge unsigned value, so this one comparison
    // refuses it too.
    if (!IsWindow(w) || index >= w->items.size())
        return -1;
    w->items.erase(w->items.begin() + static_cast<std::ptrdiff_t>(index));
    // Deleting the selected item leaves nothing selected, and deleting an earlier one shifts the
    // selection down: 3 becomes 2 when item 1 goes.
    if (w->selection == static_cast<int>(index))
        w->selection = -1;
    else if (w->selection > static_cast<int>(index))
        --w->selection;
    zn_dialogs::Changed(w);
    return static_cast<int>(w->items.size());
}

void ResetItems(HWND w)
{
    if (!IsWindow(w))
        return;
    w->items.clear();
    w->selection = -1;
    zn_dialogs::Changed(w);
}

int SelectItem(HWND w, int index)
{
    if (!IsWindow(w))
        return -1;
    // Any index out of range clears the selection, -1 included, so a deliberate clear also returns
    // -1.
    const bool valid = index >= 0 && index < static_cast<int>(w->items.size());
    w->selection = valid ? index : -1;
    zn_dialogs::Changed(w);
    return valid ? index : -1;
}

int ItemText(HWND w, int index, CString& text)
{
    if (!IsWindow(w) || index < 0 || index >= static_cast<int>(w->items.size())) {
        // Emptied so that the caller doesn't go on with old contents. An item with empty text
        // returns 0, which tells it apart from this failure.
        text.Empty();
        return -1;
    }
    text = w->items[static_cast<size_t>(index)].c_str();
    return text.GetLength();
}

int ItemLength(HWND w, int index)
{
    if (!IsWindow(w) || index < 0 || index >= static_cast<int>(w->items.size()))
        return -1;
    return static_cast<int>(w->items[static_cast<size_t>(index)].size());
}

}  // namespace

int CButton::GetCheck() const { return IsWindow(m_hWnd) ? m_hWnd->check : BST_UNCHECKED; }

void CButton::SetCheck(int check)
{
    if (!IsWindow(m_hWnd) || m_hWnd->check == check)
        return;
    // Values beyond 0 to 2 are pulled to the nearest end, so 5 is stored as 2.
    m_hWnd->check = std::clamp(check, 0, 2);
    zn_dialogs::Changed(m_hWnd);
}

void CEdit::SetLimitText(UINT count)
{
    if (!IsWindow(m_hWnd))
        return;
    m_hWnd->limit = count;
}

UINT CEdit::GetLimitText() const { return IsWindow(m_hWnd) ? m_hWnd->limit : 0; }

void CEdit::SetReadOnly(BOOL readOnly)
{
    if (!IsWindow(m_hWnd))
        return;
    m_hWnd->readOnly = readOnly != FALSE;
    zn_dialogs::Changed(m_hWnd);
}

int CComboBox::AddString(const char* text) { return AddItem(m_hWnd, text); }
int CComboBox::InsertString(int index, const char* text) { return InsertItem(m_hWnd, index, text); }
int CComboBox::DeleteString(UINT index) { return DeleteItem(m_hWnd, index); }
void CComboBox::ResetContent() { ResetItems(m_hWnd); }
int CComboBox::GetCount() const { return IsWindow(m_hWnd) ? static_cast<int>(m_hWnd->items.size()) : CB_ERR; }
int CComboBox::GetCurSel() const { return IsWindow(m_hWnd) ? m_hWnd->selection : CB_ERR; }
int CComboBox::SetCurSel(int index) { return SelectItem(m_hWnd, index); }
int CComboBox::GetLBText(int index, CString& text) const { return ItemText(m_hWnd, index, text); }
int CComboBox::GetLBTextLen(int index) const { return ItemLength(m_hWnd, index); }

int CListBox::AddString(const char* text) { return AddItem(m_hWnd, text); }
int CListBox::InsertString(int index, const char* text) { return InsertItem(m_hWnd, index, text); }
int CListBox::DeleteString(UINT index) { return DeleteItem(m_hWnd, index); }
void CListBox::ResetContent() { ResetItems(m_hWnd); }
int CListBox::GetCount() const { return IsWindow(m_hWnd) ? static_cast<int>(m_hWnd->items.size()) : LB_ERR; }
int CListBox::GetCurSel() const { return IsWindow(m_hWnd) ? m_hWnd->selection : LB_ERR; }
int CListBox::SetCurSel(int index) { return SelectItem(m_hWnd, index); }
int CListBox::GetText(int index, CString& text) const { return ItemText(m_hWnd, index, text); }
int CListBox::GetTextLen(int index) const { return ItemLength(m_hWnd, index); }

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL)
{
    if (!IsWindow(m_hWnd))
        return;
    m_hWnd->sliderMin = minimum;
    // The maximum is raised to the minimum if it is lower, because std::clamp below needs ordered
    // bounds: a range of 10 to 5 becomes 10 to 10, and the position becomes 10.
    m_hWnd->sliderMax = std::max(minimum, maximum);
    m_hWnd->sliderPos = std::clamp(m_hWnd->sliderPos, m_hWnd->sliderMin, m_hWnd->sliderMax);
    Repaint(m_hWnd);
}

void CSliderCtrl::GetRange(int& minimum, int& maximum) const
{
    minimum = GetRangeMin();
    maximum = GetRangeMax();
}

int CSliderCtrl::GetRangeMin() const { return IsWindow(m_hWnd) ? m_hWnd->sliderMin : 0; }
int CSliderCtrl::GetRangeMax() const { return IsWindow(m_hWnd) ? m_hWnd->sliderMax : 0; }

void CSliderCtrl::SetPos(int position)
{
    if (!IsWindow(m_hWnd))
        return;
    // In a range of 0 to 10, a position of 15 is stored as 10.
    m_hWnd->sliderPos = std::clamp(position, m_hWnd->sliderMin, m_hWnd->sliderMax);
    Repaint(m_hWnd);
}

int CSliderCtrl::GetPos() const { return IsWindow(m_hWnd) ? m_hWnd->sliderPos : 0; }

int CSliderCtrl::SetPageSize(int size)
{
    if (!IsWindow(m_hWnd))
        return 0;
    const int old = m_hWnd->sliderPage;
    m_hWnd->sliderPage = size;
    zn_dialogs::Changed(m_hWnd);
    return old;
}

int CSliderCtrl::GetPageSize() const { return IsWindow(m_hWnd) ? m_hWnd->sliderPage : 0; }
