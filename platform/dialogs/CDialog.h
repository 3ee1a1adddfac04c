// CDialog: a modal dialog built from a template, with data exchange between
// its members and its controls.
//
// A dialog class names its template, binds members to controls in
// DoDataExchange and handles commands through its message map:
//
//     MessageDlg dlg(text, nullptr);
//     if (dlg.DoModal() == IDOK) ...
//
// DoModal finds the template from the current module state, creates the
// controls, sends WM_INITDIALOG (OnInitDialog: the base version runs
// UpdateData(FALSE)), shows the dialog and runs its modal loop until
// EndDialog. Enter presses the default button, Esc and the close box are
// IDCANCEL (OnCancel), Tab and Shift+Tab move the focus in template order,
// and Alt with a control's mnemonic (the letter after "&" in its text), or
// the letter alone while no edit, list or combo box has the focus, clicks
// that button or moves the focus past that label.
#pragma once

#include "platform/dialogs/CWnd.h"
#include "platform/dialogs/DialogTemplate.h"

class CDataExchange;

class ZNMFC_API CDialog : public CWnd {
public:
    // The template `templateId`, looked up when DoModal runs; `parent` may be null.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    // A template the caller keeps alive while the dialog runs.
    explicit CDialog(const DialogTemplate* dialogTemplate, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog; returns the code given to EndDialog, or -1 when it
    // cannot be shown (no template under the current module state, no way
    // to show a dialog).
    virtual INT_PTR DoModal();
    // Ends the modal loop with `result` once the current message is handled.
    void EndDialog(int result);

    // Reads the controls into the members (TRUE) or fills the controls from
    // them (FALSE); FALSE when a check failed.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Gives the focus to a control (and makes a push button the default one).
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl();
    // The default button's id (the template's DefPushButton at first).
    void SetDefID(UINT id);
    DWORD GetDefID() const;

    UINT TemplateId() const { return m_templateId; }
    CWnd* m_pParentWnd = nullptr;

protected:
    // After the controls exist; TRUE puts the focus on the first control
    // that takes it, FALSE means the handler set the focus itself.
    virtual BOOL OnInitDialog();
    virtual void OnOK();      // UpdateData(TRUE), then EndDialog(IDOK) if it passed
    virtual void OnCancel();  // EndDialog(IDCANCEL)
    virtual void DoDataExchange(CDataExchange* dx);

public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    friend struct ZnWindowAccess;
    UINT m_templateId = 0;
    const DialogTemplate* m_template = nullptr;  // given directly; not owned
    bool m_ended = false;
    int m_result = -1;
};

// The record data exchange works on.
// Called each time a modal loop has ended and its window is gone, nested
// ones too (the game's window drops the input that reached it meanwhile);
// null for nothing. Returns the handler before.
using AfxModalEndHandler = void (*)();
ZNMFC_API AfxModalEndHandler AfxSetModalEndHandler(AfxModalEndHandler handler);

class ZNMFC_API CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);
    BOOL m_bSaveAndValidate;  // TRUE: controls to members
    CWnd* m_pDlgWnd;
    // The control `id` of the dialog; marks the exchange failed and returns
    // null when there is none.
    HWND PrepareCtrl(int id);
    // Marks the exchange failed (UpdateData returns FALSE); later exchanges
    // of the same run do nothing.
    void Fail();
    bool Failed() const { return m_failed; }
    // The control of the last PrepareCtrl (what DDV_ checks refer to).
    HWND LastControl() const { return m_lastControl; }

private:
    bool m_failed = false;
    HWND m_lastControl = nullptr;
};

// Text of an edit box or static control.
ZNMFC_API void DDX_Text(CDataExchange* dx, int id, CString& value);
// A number typed in an edit box (a non-number fails with a message box).
ZNMFC_API void DDX_Text(CDataExchange* dx, int id, int& value);
// A check box: 0 unchecked, 1 checked.
ZNMFC_API void DDX_Check(CDataExchange* dx, int id, int& value);
// A radio group starting at `id` (the CS_GROUP button): the index of the
// checked button, -1 when none.
ZNMFC_API void DDX_Radio(CDataExchange* dx, int id, int& value);
// A slider's position (set within its range).
ZNMFC_API void DDX_Slider(CDataExchange* dx, int id, int& value);
// Binds `control` to the dialog's control `id` (once).
ZNMFC_API void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// Limits an edit box to `count` characters when filling it; when reading, a
// longer text fails with a message box.
ZNMFC_API void DDV_MaxChars(CDataExchange* dx, const CString& value, int count);
