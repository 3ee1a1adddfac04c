// CWnd: the C++ face of a window (a dialog or one of its controls), and the
// message maps that route a dialog's commands and notifications to its
// handlers.
//
// The framework keeps each window's state (text, shown, enabled, rectangle,
// check, slider, items, focus); a CWnd reads and changes it through its
// handle m_hWnd. Rectangles are in pixels: a control's relative to its
// dialog's client area, a dialog's in screen coordinates (GetWindowRect
// includes the frame and title bar, GetClientRect starts at 0, 0).
//
// Handlers are listed in a message map:
//
//     class CAdvanced : public CDialog {
//         ...
//         afx_msg void OnAssign();
//         afx_msg void OnSetfocusCapture();
//         afx_msg void OnCustomDrawMusic(NMHDR* nmhdr, LRESULT* result);
//         DECLARE_MESSAGE_MAP()
//     };
//     BEGIN_MESSAGE_MAP(CAdvanced, CDialog)
//         ON_BN_CLICKED(IDC_KEY_ASSIGN, &CAdvanced::OnAssign)
//         ON_EN_SETFOCUS(IDC_KEY_CAPTURE, &CAdvanced::OnSetfocusCapture)
//         ON_NOTIFY(NM_CUSTOMDRAW, IDC_OPT_MUSIC_VOLUME, &CAdvanced::OnCustomDrawMusic)
//     END_MESSAGE_MAP()
#pragma once

#include "platform/dialogs/CString.h"
#include "platform/dialogs/MfcExport.h"
#include "platform/dialogs/WinUser.h"

#define afx_msg

class CWnd;

// --- Message maps.
using AFX_PMSG = void (CWnd::*)();
enum AfxSig : UINT {
    AfxSig_end = 0,
    AfxSig_vv,            // void handler()
    AfxSig_vNMHDRpl,      // void handler(NMHDR*, LRESULT*)
};
using AFX_PNOTIFY = void (CWnd::*)(NMHDR*, LRESULT*);
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // WM_COMMAND or WM_NOTIFY; 0 ends the table
    UINT nCode;     // notification code
    UINT nID;       // control id
    UINT nSig;      // AfxSig_...
    AFX_PMSG pfn;           // AfxSig_vv
    AFX_PNOTIFY pfnNotify;  // AfxSig_vNMHDRpl
};
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                            \
protected:                                               \
    static const AFX_MSGMAP* GetThisMessageMap();        \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                \
    {                                                                              \
        using ThisClass = theClass;                                                \
        using TheBaseClass = baseClass;                                            \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

#define END_MESSAGE_MAP()                                                                     \
            {0, 0, 0, AfxSig_end, nullptr, nullptr}};                                         \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &messageEntries[0]}; \
        return &messageMap;                                                                   \
    }

#define ZN_MSGMAP_VV(fn) static_cast<AFX_PMSG>(static_cast<void (ThisClass::*)()>(fn))
#define ON_COMMAND(id, fn) {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id), AfxSig_vv, ZN_MSGMAP_VV(fn), nullptr},
#define ON_CONTROL(code, id, fn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), AfxSig_vv, ZN_MSGMAP_VV(fn), nullptr},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_NOTIFY(code, id, fn)                                                   \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), AfxSig_vNMHDRpl, nullptr, \
     static_cast<AFX_PNOTIFY>(static_cast<void (ThisClass::*)(NMHDR*, LRESULT*)>(fn))},
// Timers always reach OnTimer; the entry is accepted for familiarity.
#define ON_WM_TIMER()

class ZNMFC_API CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The CWnd of a window: the object bound to it, else one the framework
    // makes (of the control's class: CButton, CEdit, ...) and keeps until the
    // window goes. Null for no window.
    static CWnd* FromHandle(HWND hwnd);

    // Binds this object to the control `id` of `parent` (what DDX_Control does).
    BOOL SubclassDlgItem(UINT id, CWnd* parent);

    // Controls of a dialog.
    CWnd* GetDlgItem(int id) const;  // null when there is no such control
    int GetDlgCtrlID() const;
    CWnd* GetParent() const;
    void SetDlgItemText(int id, const char* text);
    int GetDlgItemText(int id, CString& text) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;

    // Text: a dialog's caption, a control's label or contents.
    void SetWindowText(const char* text);
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;

    // Visibility and input.
    BOOL ShowWindow(int command);  // SW_HIDE, SW_SHOW ...; TRUE when it was visible
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);  // TRUE when it was disabled
    BOOL IsWindowEnabled() const;
    CWnd* SetFocus();  // returns the window that had the focus
    static CWnd* GetFocus();

    // Geometry in pixels (see the top of this file).
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void ScreenToClient(LPRECT rect) const;
    void ScreenToClient(POINT* point) const;
    void ClientToScreen(LPRECT rect) const;
    void ClientToScreen(POINT* point) const;
    void Invalidate(BOOL erase = TRUE);
    void UpdateWindow();

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Timers: WM_TIMER reaches OnTimer every `elapse` ms until KillTimer.
    // Setting an id again restarts it. Returns the id (0 without a window).
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void (*unused)(HWND, UINT, UINT_PTR, DWORD) = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // A modal message box with an OK button; returns IDOK.
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    // The wait cursor over the application's windows while it runs.
    void BeginWaitCursor();
    void EndWaitCursor();

    // Every message to the window passes here: dialogs route WM_INITDIALOG,
    // WM_COMMAND, WM_NOTIFY, WM_TIMER and WM_CLOSE to their handlers, the
    // rest goes to DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window's default handling (the framework's behaviour of its kind).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // A command (button click, edit/list notification); TRUE when handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // A WM_NOTIFY; TRUE when handled, with the answer in *result.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void OnTimer(UINT_PTR id);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

private:
    friend struct ZnWindowAccess;
    bool m_owned_by_framework = false;  // made by FromHandle
};

// Turns the wait cursor on for the lifetime of the object.
class ZNMFC_API CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// A modal message box with an OK button on the current dialog (or none);
// the caption is the application's name when none is given. Returns IDOK.
ZNMFC_API int AfxMessageBox(const char* text, UINT type = MB_OK, const char* caption = nullptr);
