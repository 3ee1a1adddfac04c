// Dialogs in real Win32 windows (under Wine on an Xvfb display): the windows
// the system shows for a template, a real click and real keys from xdotool,
// which Wine turns into Win32 input.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialogs/testing/DialogCapture.h"
#include "tests/platform/dialogs/TestDialogs.h"
#include "tests/platform/dialogs/windows/RealWindows.h"
#include "tests/realuser/RealUser.h"

namespace {

constexpr UINT_PTR kDrive = 1, kGiveUp = 2;
const char kXdotool[] = "/usr/bin/xdotool";

std::string At(const RECT& r) { return std::to_string(r.left + 5) + " " + std::to_string(r.top + 5); }

// Gives X's focus to the window with this title, then presses `keys` (xdotool
// key names): keys go through the X test extension to whatever has the focus.
bool RealKeys(const std::string& title, const std::string& keys)
{
    return FocusRealWindow(title) && StartUnixProgram(std::string(kXdotool) + " key --delay 80 " + keys);
}

// A dialog that drives itself once its own loop runs (its timers fire only
// there): Drive() a moment after it is shown, and GiveUp() (ending it with
// -2) when nothing else ended it within 20 s.
template <typename Base>
class SelfDriven : public Base {
public:
    using Base::Base;

protected:
    virtual void Drive() = 0;
    virtual void GiveUp() { this->EndDialog(-2); }
    virtual UINT DriveAfterMs() const { return 200; }
    BOOL OnInitDialog() override
    {
        Base::OnInitDialog();
        this->SetTimer(kDrive, DriveAfterMs());
        this->SetTimer(kGiveUp, 20000);
        return TRUE;  // the focus goes to the first control
    }
    void OnTimer(UINT_PTR id) override
    {
        if (id == kGiveUp)
            return GiveUp();
        this->KillTimer(kDrive);
        Drive();
    }
};

TEST(Win32Dialogs, RunOnTheWin32BackEnd)
{
    EXPECT_STREQ(ZnDialogBackendName(), "win32");
}

// The real windows of a shown dialog: each control a system control of its
// kind, where the framework's state puts it.
class LookDlg : public FormDlg {
public:
    struct Seen {
        int id;
        RECT framework;
        RealWindow real;
    };
    std::vector<Seen> seen;

protected:
    BOOL OnInitDialog() override
    {
        FormDlg::OnInitDialog();
        SetTimer(kDrive, 100);
        return TRUE;
    }
    void OnTimer(UINT_PTR) override
    {
        KillTimer(kDrive);
        for (int id : {static_cast<int>(IDOK), kName, kAgree, kMedium, kVolume, kColour, kList, kTitle}) {
            RECT r;
            GetDlgItem(id)->GetWindowRect(&r);
            seen.push_back({id, r, RealWindowAt((r.left + r.right) / 2, (r.top + r.bottom) / 2)});
        }
        EndDialog(IDOK);
    }
};

TEST(Win32Dialogs, EachControlIsARealWindowWhereTheFrameworkPutsIt)
{
    LookDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const std::map<int, std::pair<std::string, std::string>> want = {
        {IDOK, {"Button", "OK"}},     {kName, {"Edit", "Ann"}},  {kAgree, {"Button", "Agree"}},
        {kMedium, {"Button", "Medium"}}, {kVolume, {"msctls_trackbar32", ""}},
        {kColour, {"ComboBox", "Green"}}, {kList, {"ListBox", ""}}, {kTitle, {"Static", "Title"}},
    };
    ASSERT_EQ(dlg.seen.size(), want.size());
    for (const auto& s : dlg.seen) {
        SCOPED_TRACE("control " + std::to_string(s.id));
        ASSERT_TRUE(s.real.found);
        EXPECT_STRCASEEQ(s.real.className.c_str(), want.at(s.id).first.c_str());
        if (s.id != kColour) {  // a drop-down list's window text is not its choice on every system
            EXPECT_EQ(s.real.text, want.at(s.id).second);
        }
        EXPECT_EQ(s.real.left, s.framework.left);
        EXPECT_EQ(s.real.top, s.framework.top);
        EXPECT_EQ(s.real.right - s.real.left, s.framework.right - s.framework.left);
        if (s.id != kColour) {  // a combo box's window holds its list
            EXPECT_EQ(s.real.bottom - s.real.top, s.framework.bottom - s.framework.top);
        }
    }
}

// A real click on a button of a dialog made from a template arrives as the
// button's click in the dialog's handler.
class ClickDlg : public SelfDriven<CDialog> {
public:
    ClickDlg() : SelfDriven(kNestedTemplate) {}
    int oks = 0;
    bool started = false;

protected:
    void Drive() override
    {
        RECT ok;
        GetDlgItem(IDOK)->GetWindowRect(&ok);
        started = StartUnixProgram(std::string(kXdotool) + " mousemove " + At(ok) + " click 1");
        if (!started)
            EndDialog(-3);
    }
    void OnOK() override
    {
        ++oks;
        CDialog::OnOK();
    }
};

TEST(Win32Dialogs, ARealClickArrivesAsTheButtonsClick)
{
    ClickDlg dlg;
    const INT_PTR result = dlg.DoModal();
    ASSERT_TRUE(dlg.started) << kXdotool << " could not be started";
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.oks, 1);
}

// Key capture on a real edit control: while the field has the focus its
// window procedure is replaced and a loop of the dialog's own takes the keys
// the dialog would otherwise use (Tab, Esc, Enter).
LRESULT CaptureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_KILLFOCUS:
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        return CallWindowProc(previous, hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR: {
        // A log of every key message: "d25" key down of VK 0x25, "c65" character 65.
        CString text;
        CWnd::FromHandle(hwnd)->GetWindowText(text);
        CString add;
        add.Format("%s%X ", message == WM_CHAR ? "c" : "d", static_cast<unsigned>(wParam));
        CWnd::FromHandle(hwnd)->SetWindowText(text + add);
        return 0;
    }
    default:
        return CallWindowProc(previous, hwnd, message, wParam, lParam);
    }
}

class RealCaptureDlg : public SelfDriven<CDialog> {
public:
    RealCaptureDlg() : SelfDriven(kNestedTemplate) {}
    std::string log;
    int captures = 0;
    bool started = false;

protected:
    BOOL OnInitDialog() override
    {
        SelfDriven::OnInitDialog();
        GotoDlgCtrl(GetDlgItem(IDCANCEL));
        return FALSE;
    }
    void GiveUp() override
    {
        GotoDlgCtrl(GetDlgItem(IDCANCEL));  // ends a capture loop still running
        EndDialog(-2);
    }
    void Drive() override
    {
        RECT field, ok;
        GetDlgItem(kName)->GetWindowRect(&field);
        GetDlgItem(IDOK)->GetWindowRect(&ok);
        // The window gets X's focus first: keys go through the X test
        // extension to whatever has it.
        started = FocusRealWindow("Inner") &&
                  StartUnixProgram(std::string(kXdotool) + " mousemove " + At(field) +
                                   " click 1 sleep 0.3 key --delay 80 Tab Escape Return shift+a Left sleep 0.3 mousemove " +
                                   At(ok) + " click 1");
        if (!started)
            EndDialog(-3);
    }
    afx_msg void OnSetfocusCapture()
    {
        ++captures;
        HWND field = GetDlgItem(kName)->m_hWnd;
        SetWindowLongPtr(field, GWLP_USERDATA, GetWindowLongPtr(field, GWLP_WNDPROC));
        SetWindowLongPtr(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CaptureProc));
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            if (GetWindowLongPtr(field, GWLP_USERDATA) == 0)
                break;
        }
        CString text;
        GetDlgItemText(kName, text);
        log = text.str();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RealCaptureDlg, CDialog)
    ON_EN_SETFOCUS(kName, &RealCaptureDlg::OnSetfocusCapture)
END_MESSAGE_MAP()

TEST(Win32Dialogs, RealKeysReachTheReplacedWindowProcedureOfARealEditControl)
{
    RealCaptureDlg dlg;
    const INT_PTR result = dlg.DoModal();
    ASSERT_TRUE(dlg.started) << kXdotool << " could not be started";
    ASSERT_EQ(result, IDOK) << "log: " << dlg.log;
    EXPECT_EQ(dlg.captures, 1);
    // Tab, Esc and Enter arrive as key-down and character; Shift, then A with
    // its capital character; Left only as a key-down.
    EXPECT_EQ(dlg.log, "d9 c9 d1B c1B dD cD d10 d41 c41 d25 ");
}

// What the dialog shows can be read back (for screenshots).
TEST(Win32Dialogs, CaptureSeesTheDrawnDialog)
{
    class ShotDlg : public FormDlg {
    public:
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        bool captured = false;

    protected:
        BOOL OnInitDialog() override
        {
            FormDlg::OnInitDialog();
            SetTimer(kDrive, 100);
            return TRUE;
        }
        void OnTimer(UINT_PTR) override
        {
            KillTimer(kDrive);
            captured = ZnCaptureDialog(m_hWnd, &width, &height, &pixels);
            EndDialog(IDOK);
        }
    } dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_TRUE(dlg.captured);
    EXPECT_GT(dlg.width, 100);
    EXPECT_GT(dlg.height, 100);
    // More than the dialog's face: controls and text are drawn on it.
    std::map<std::uint32_t, int> colours;
    for (std::uint32_t p : dlg.pixels)
        ++colours[p];
    EXPECT_GT(colours.size(), 3u);
}

// Timers run in real time and dialogs open from dialogs, each with its own loop.
class TimedInnerDlg : public InnerDlg {
public:
    int ticks = 0;

protected:
    BOOL OnInitDialog() override
    {
        InnerDlg::OnInitDialog();
        SetTimer(7, 50);
        return TRUE;
    }
    void OnTimer(UINT_PTR id) override
    {
        if (id == 7 && ++ticks == 3)
            EndDialog(IDOK);
    }
};

class TimedOuterDlg : public FormDlg {
public:
    int innerTicks = 0;
    INT_PTR nestedResult = 0;

protected:
    BOOL OnInitDialog() override
    {
        FormDlg::OnInitDialog();
        SetTimer(1, 50);
        SetTimer(kGiveUp, 20000);
        return TRUE;
    }
    void OnTimer(UINT_PTR id) override
    {
        if (id == kGiveUp) {
            EndDialog(-2);
            return;
        }
        KillTimer(1);
        TimedInnerDlg inner;
        nestedResult = inner.DoModal();
        innerTicks = inner.ticks;
        EndDialog(static_cast<int>(nestedResult) + 10);
    }
};

TEST(Win32Dialogs, TimersAndNestedDialogs)
{
    TimedOuterDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK + 10);
    EXPECT_EQ(dlg.nestedResult, IDOK);
    EXPECT_EQ(dlg.innerTicks, 3);
}

// Typing into a real edit box, moving its caret with the arrow keys, and
// Enter pressing the default button.
class TypingDlg : public SelfDriven<InnerDlg> {
public:
    bool started = false;

protected:
    void Drive() override  // the focus is in the edit box
    {
        started = RealKeys("Inner", "H i space B o b Left Left Left BackSpace Return");
        if (!started)
            EndDialog(-3);
    }
};

TEST(Win32Dialogs, TypingIntoARealEditBox)
{
    TypingDlg dlg;
    dlg.name = "";
    const INT_PTR result = dlg.DoModal();
    ASSERT_TRUE(dlg.started) << kXdotool << " could not be started";
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.name, "HiBob");  // the space before "Bob" went with Backspace
}

// Tab, Shift+Tab and the mnemonics with real keys: the same walk as the
// headless test of the framework, so the back ends agree.
class RealMnemonicDlg : public SelfDriven<MnemonicDlg> {
public:
    bool started = false;

protected:
    void Drive() override
    {
        started = RealKeys("Keys", "Tab Tab shift+Tab alt+e a alt+n s alt+d alt+s Return");
        if (!started)
            EndDialog(-3);
    }
};

TEST(Win32Dialogs, MnemonicsAndTabOrderWithRealKeys)
{
    RealMnemonicDlg dlg;
    const INT_PTR result = dlg.DoModal();
    ASSERT_TRUE(dlg.started) << kXdotool << " could not be started";
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.focused, (std::vector<int>{kName, kSound, kAssign, kSound, kRestore, kAssign, kName, kSound}));
    EXPECT_EQ(dlg.clicked, (std::vector<int>{kRestore, kAssign, kSound, IDOK}));
    EXPECT_EQ(dlg.name, "s");
    EXPECT_EQ(dlg.sound, 1);
}

// A message box is a real dialog too: its OK is a real button, and a real
// click on it ends the box.
class MessageBoxDlg : public SelfDriven<InnerDlg> {
public:
    RealWindow okSeen;
    std::string boxCaption;
    bool started = false;
    bool returned = false;

protected:
    UINT DriveAfterMs() const override { return 100; }
    void Drive() override
    {
        ZnWhenNextDialogShown([this](CDialog& box) {
            CString caption;
            box.GetWindowText(caption);
            boxCaption = caption.str();
            RECT ok;
            box.GetDlgItem(IDOK)->GetWindowRect(&ok);
            okSeen = RealWindowAt((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
            started = StartUnixProgram(std::string(kXdotool) + " mousemove " + At(ok) + " click 1");
            if (!started)
                box.EndDialog(IDCANCEL);
        });
        AfxMessageBox("Hello from a message box", MB_ICONINFORMATION, "Note");
        returned = true;
        EndDialog(IDOK);
    }
};

TEST(Win32Dialogs, AMessageBoxIsARealDialogThatARealClickEnds)
{
    MessageBoxDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_TRUE(dlg.started) << kXdotool << " could not be started";
    EXPECT_TRUE(dlg.returned);
    EXPECT_EQ(dlg.boxCaption, "Note");
    EXPECT_STRCASEEQ(dlg.okSeen.className.c_str(), "Button");
    EXPECT_EQ(dlg.okSeen.text, "OK");
}

// The keyboard alone, as on any Windows dialog: a player on a thread of its
// own (the dialog's loop must run while xdotool types, so that Wine reads
// each key with the key map xdotool set for it) presses keys in the dialog
// titled `title` once it has the focus.
void KeysFromAPlayer(const std::string& title, const std::function<void(RealUser&)>& keys, std::thread* player)
{
    *player = std::thread([title, keys] {
        RealUser user;
        if (!user.Window(title).empty())
            keys(user);
    });
}

// Each kind of control answers its keys, and the framework's state (what
// the dialog's data exchange reads) follows: Space toggles the check box, Tab
// enters the radio group at its checked button and the arrows move and check
// within it, the slider moves by a line and by a page, the drop-down chooses
// with the arrows, Enter presses the default button.
// A dialog the player drives, ended with -2 when nothing else ended it within 30 s.
template <typename Base>
class GivesUp : public Base {
protected:
    BOOL OnInitDialog() override
    {
        Base::OnInitDialog();
        this->SetTimer(kGiveUp, 30000);
        return TRUE;  // the focus goes to the first control
    }
    void OnTimer(UINT_PTR id) override
    {
        if (id == kGiveUp)
            this->EndDialog(-2);
    }
};
using SelfDrivenInner = GivesUp<InnerDlg>;

class FormKeysDlg : public GivesUp<FormDlg> {
public:
    int colour = -1;

protected:
    void OnOK() override
    {
        colour = colours.GetCurSel();
        CDialog::OnOK();
    }
};

TEST(Win32Dialogs, EveryKindOfControlAnswersItsKeys)
{
    if (!RealUser::Available())
        GTEST_SKIP() << "no display or no xdotool";
    FormKeysDlg dlg;  // the focus starts in the name box; Large is checked, the volume 30, Green chosen
    std::thread player;
    KeysFromAPlayer("Form", [](RealUser& user) {
        user.Keys("Tab space Tab Left Tab Right Right Next Next Prior End Left Left Tab Up Return");
    }, &player);
    const INT_PTR result = dlg.DoModal();
    player.join();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.agree, 0);
    EXPECT_EQ(dlg.size, 1);      // Medium
    EXPECT_EQ(dlg.volume, 98);   // End, then two lines back
    EXPECT_EQ(dlg.colour, 0);    // Red
    EXPECT_EQ(dlg.name, "Ann");
}

// Esc and Alt+F4 close a dialog as its close box does (Cancel), with a
// system menu and without one.
TEST(Win32Dialogs, EscAndAltF4CloseTheDialog)
{
    if (!RealUser::Available())
        GTEST_SKIP() << "no display or no xdotool";
    for (const char* key : {"Escape", "alt+F4"}) {
        for (bool sysMenu : {true, false}) {
            SCOPED_TRACE(std::string(key) + (sysMenu ? " with a system menu" : " without one"));
            std::thread player;
            INT_PTR result = 0;
            if (sysMenu) {
                FormKeysDlg dlg;
                KeysFromAPlayer("Form", [key](RealUser& user) { user.Keys(key); }, &player);
                result = dlg.DoModal();
            } else {
                SelfDrivenInner dlg;
                KeysFromAPlayer("Inner", [key](RealUser& user) { user.Keys(key); }, &player);
                result = dlg.DoModal();
            }
            player.join();
            EXPECT_EQ(result, IDCANCEL);
        }
    }
}

// Edit boxes edit as the system's do, and the framework gets the text as
// UTF-8: the text given by the program is selected when the box gets the
// focus (typing replaces it), Ctrl+A selects all, Shift with the arrows
// selects, copy and paste go through the clipboard, text in any script is
// typed, and the limit counts characters (an emoji is one).
class EditKeysDlg : public SelfDrivenInner {
protected:
    BOOL OnInitDialog() override
    {
        SelfDrivenInner::OnInitDialog();
        static_cast<CEdit*>(GetDlgItem(kName))->SetLimitText(12);
        return TRUE;
    }
};

TEST(Win32Dialogs, EditBoxesSelectCopyPasteAndTakeAnyScript)
{
    if (!RealUser::Available())
        GTEST_SKIP() << "no display or no xdotool";
    const struct {
        const char* given;
        std::function<void(RealUser&)> keys;
        const char* typed;
    } cases[] = {
        // Typing replaces the selected answer.
        {"anna", [](RealUser& u) { u.Type("Bob"); }, "Bob"},
        // Copy all, paste at the end; Shift+Left selects the last letter, typing replaces it.
        {"Zoë", [](RealUser& u) { u.Keys("ctrl+a ctrl+c End ctrl+v shift+Left"); u.Type("Ω"); }, "ZoëZoΩ"},
        // Cut and paste back at the start.
        {"ab", [](RealUser& u) { u.Keys("End shift+Left ctrl+x Home ctrl+v"); }, "ba"},
        // Other scripts and an emoji; 12 characters and no more.
        {"", [](RealUser& u) { u.Type("Ωmega 日本 😀xyz"); }, "Ωmega 日本 😀xy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EditKeysDlg dlg;
        dlg.name = c.given;
        std::thread player;
        const auto keys = c.keys;
        KeysFromAPlayer("Inner", [keys](RealUser& user) {
            keys(user);
            user.Keys("Return");
        }, &player);
        const INT_PTR result = dlg.DoModal();
        player.join();
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dlg.name, c.typed);
    }
}

}  // namespace
