// The control classes of dialogs: buttons, texts, edit boxes, combo boxes,
// list boxes and sliders. Each is a CWnd bound to one control of a dialog
// (DDX_Control, SubclassDlgItem) or made by GetDlgItem.
#pragma once

#include "platform/dialogs/CWnd.h"

#define BST_UNCHECKED 0
#define BST_CHECKED 1
#define CB_ERR (-1)
#define LB_ERR (-1)

// Push buttons, check boxes, radio buttons and group boxes.
class ZNMFC_API CButton : public CWnd {
public:
    int GetCheck() const;  // BST_CHECKED or BST_UNCHECKED
    void SetCheck(int check);
};

// Static text and pictures.
class ZNMFC_API CStatic : public CWnd {};

class ZNMFC_API CEdit : public CWnd {
public:
    // At most `count` characters can be typed (0: the framework's maximum).
    void SetLimitText(UINT count);
    void LimitText(int count = 0) { SetLimitText(static_cast<UINT>(count)); }
    UINT GetLimitText() const;
    void SetReadOnly(BOOL readOnly = TRUE);
};

// A drop-down list. Indexes count from 0; CB_ERR for none.
class ZNMFC_API CComboBox : public CWnd {
public:
    int AddString(const char* text);  // at the end (sorted place when CS_SORT); its index
    int InsertString(int index, const char* text);  // -1: at the end
    int DeleteString(UINT index);  // remaining count, or CB_ERR
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);  // -1 clears; CB_ERR when out of range (then nothing is selected)
    int GetLBText(int index, CString& text) const;  // its length, or CB_ERR
    int GetLBTextLen(int index) const;
};

// A list box with one selectable entry. Indexes count from 0; LB_ERR for none.
class ZNMFC_API CListBox : public CWnd {
public:
    int AddString(const char* text);
    int InsertString(int index, const char* text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetText(int index, CString& text) const;
    int GetTextLen(int index) const;
};

// A horizontal slider. The position always stays within the range.
class ZNMFC_API CSliderCtrl : public CWnd {
public:
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    void GetRange(int& minimum, int& maximum) const;
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPos(int position);
    int GetPos() const;
    int SetPageSize(int size);  // returns the previous page size
    int GetPageSize() const;
};
