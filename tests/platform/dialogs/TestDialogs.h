// Small templates and dialogs the framework tests run.
#pragma once

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/Controls.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/ModuleState.h"

inline constexpr unsigned kFormTemplate = 9001;
inline constexpr unsigned kNestedTemplate = 9002;
inline constexpr unsigned kMnemonicTemplate = 9003;
// Ids are unique within a template, not across them: kName is an edit field in all three. They
// also stay clear of IDOK (1) and IDCANCEL (2), which share the templates with them.
inline constexpr int kName = 100, kAgree = 101, kSmall = 102, kMedium = 103, kLarge = 104, kVolume = 105,
                     kColour = 106, kNote = 107, kOpenInner = 108, kTitle = 109, kList = 110, kHidden = 111;

// A form with one control of most kinds, in tab order.
inline const DialogTemplate kForm = {
    kFormTemplate, "Form", 186, 120, "MS Sans Serif", 8, DS_CAPTION | DS_SYSMENU | DS_MODALFRAME,
    {
        {kName, DlgControlKind::Edit, "", 7, 7, 100, 14, CS_BORDER | CS_AUTOHSCROLL, 0},
        {kAgree, DlgControlKind::CheckBox, "Agree", 7, 25, 60, 10, 0, 0},
        {kSmall, DlgControlKind::RadioButton, "Small", 7, 40, 40, 10, CS_GROUP, 0},
        {kMedium, DlgControlKind::RadioButton, "Medium", 50, 40, 40, 10, 0, 0},
        {kLarge, DlgControlKind::RadioButton, "Large", 93, 40, 40, 10, 0, 0},
        {kVolume, DlgControlKind::Slider, "", 7, 55, 100, 15, 0, 0},
        {kColour, DlgControlKind::ComboBox, "", 7, 75, 80, 60, 0, 0},
        {kNote, DlgControlKind::Edit, "", 110, 7, 70, 40, CS_MULTILINE | CS_WANTRETURN, 0},
        {kList, DlgControlKind::ListBox, "", 110, 50, 70, 30, 0, 0},
        {kHidden, DlgControlKind::PushButton, "Hidden", 110, 84, 40, 12, CS_HIDDEN, 0},
        {kOpenInner, DlgControlKind::PushButton, "Inner ...", 7, 100, 50, 14, 0, 0},
        {IDOK, DlgControlKind::DefPushButton, "OK", 75, 100, 50, 14, 0, 0},
        {IDCANCEL, DlgControlKind::PushButton, "Cancel", 129, 100, 50, 14, 0, 0},
        {kTitle, DlgControlKind::Text, "Title", 7, 88, 100, 8, 0, 0},
    }};

// The Win32 tests find this window by its exact caption, "Inner", so renaming it here breaks their
// real key input.
inline const DialogTemplate kNested = {
    kNestedTemplate, "Inner", 120, 50, "MS Sans Serif", 8, DS_CAPTION | DS_MODALFRAME,
    {
        {kName, DlgControlKind::Edit, "", 7, 7, 100, 14, 0, 0},
        {IDOK, DlgControlKind::DefPushButton, "OK", 7, 30, 50, 14, 0, 0},
        {IDCANCEL, DlgControlKind::PushButton, "Cancel", 63, 30, 50, 14, 0, 0},
    }};

// Exchanges every kind of value with its controls.
class FormDlg : public CDialog {
public:
    FormDlg() : CDialog(kFormTemplate) {}
    CString name = "Ann";
    int agree = 1;
    // Zero-based position in the radio group that starts at kSmall, so 2 means kLarge.
    int size = 2;
    int volume = 30;
    CString note;
    // Bound to its control by DDX_Control, so it is usable only once the first exchange has run.
    CComboBox colours;
    // Stays 0 until OnOpenInner has run; IDOK and IDCANCEL are both non-zero, so 0 means the inner
    // dialog never returned.
    int innerResult = 0;
    CString innerName;
    int customDraws = 0;
    // -1 lies outside the slider's 0 to 100, so it can't be mistaken for a drawn position.
    int lastDrawnVolume = -1;

protected:
    // The same calls serve both directions, and dx says whether values go to the controls or come
    // back from them.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, kName, name);
        // Follows the DDX call for the same field, because a validation applies to the control
        // exchanged just before it.
        DDV_MaxChars(dx, name, 10);
        DDX_Check(dx, kAgree, agree);
        DDX_Radio(dx, kSmall, size);
        DDX_Slider(dx, kVolume, volume);
        DDX_Text(dx, kNote, note);
        DDX_Control(dx, kColour, colours);
    }
    BOOL OnInitDialog() override
    {
        // The range has to be set before the base call, whose exchange moves the slider to volume
        // (30). The colours are added after it, because that same exchange is what attaches the
        // combo box.
        auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kVolume));
        slider->SetRange(0, 100);
        CDialog::OnInitDialog();
        colours.AddString("Red");
        colours.AddString("Green");
        colours.SetCurSel(1);
        return TRUE;
    }
    afx_msg void OnOpenInner();
    afx_msg void OnDrawVolume(NMHDR*, LRESULT* result)
    {
        ++customDraws;
        // Asks the control and not the volume member, which keeps its old value until the next
        // exchange. The zero result asks for default drawing.
        lastDrawnVolume = static_cast<CSliderCtrl*>(GetDlgItem(kVolume))->GetPos();
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Labels and buttons with mnemonics, one of them disabled.
inline constexpr int kNameLabel = 112, kSound = 113, kAssign = 114, kRestore = 115, kDisabled = 116;
// Order matters: a label can't take the focus, so Alt+N goes on to the control after it, the edit
// field. The caption "Keys" is what the Win32 test searches for.
inline const DialogTemplate kMnemonics = {
    kMnemonicTemplate, "Keys", 140, 96, "MS Sans Serif", 8, DS_CAPTION | DS_SYSMENU | DS_MODALFRAME,
    {
        {kNameLabel, DlgControlKind::Text, "&Name:", 7, 9, 30, 8, 0, 0},
        {kName, DlgControlKind::Edit, "", 40, 7, 80, 14, CS_BORDER | CS_AUTOHSCROLL, 0},
        {kSound, DlgControlKind::CheckBox, "&Sound", 7, 25, 60, 10, 0, 0},
        {kAssign, DlgControlKind::PushButton, "&Assign", 7, 40, 50, 14, 0, 0},
        {kRestore, DlgControlKind::PushButton, "R&estore defaults", 60, 40, 70, 14, 0, 0},
        {kDisabled, DlgControlKind::PushButton, "&Disabled", 7, 58, 50, 14, CS_DISABLED, 0},
        {IDOK, DlgControlKind::DefPushButton, "OK", 7, 76, 50, 14, 0, 0},
        {IDCANCEL, DlgControlKind::PushButton, "Cancel", 60, 76, 50, 14, 0, 0},
    }};

// Keeps, in order, the controls that got the focus and the buttons clicked.
class MnemonicDlg : public CDialog {
public:
    MnemonicDlg() : CDialog(kMnemonicTemplate) {}
    CString name;
    int sound = 0;
    // Filled by the window procedure that OnInitDialog puts in front of each watched control, so
    // the initial focus counts too: the list starts with kName.
    std::vector<int> focused;
    std::vector<int> clicked;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, kName, name);
        DDX_Check(dx, kSound, sound);
    }
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The high word is the notification code and the low word the control id, so an edit
        // field's change messages are left out. Enter on the default button is recorded as IDOK.
        // Recording comes before the base call, which may end the dialog.
        if (HIWORD(wParam) == BN_CLICKED)
            clicked.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
};

// The opener sets name before DoModal and reads it afterwards; FormDlg::OnOpenInner copies it back
// whatever the result was.
class InnerDlg : public CDialog {
public:
    InnerDlg() : CDialog(kNestedTemplate) {}
    CString name;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kName, name); }
};
