// Dialogs in real windows (FLTK back end, under Xvfb): real clicks and key
// presses sent through the X test extension by xdotool, and screenshots.
// What every back end does alike is walked in DialogBackEndTest.cpp; here is
// what only the FLTK back end shows.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dialogs/testing/DialogCapture.h"
#include "platform/dialogs/testing/DialogScreenshot.h"
#include "tests/platform/dialogs/CloseBox.h"
#include "tests/platform/dialogs/KeyLogDialog.h"
#include "tests/platform/dialogs/TestDialogs.h"
#include "tests/realuser/HostShell.h"

extern char** environ;

namespace {

constexpr int kCapture = kName;
constexpr UINT_PTR kDrive = 1, kGiveUp = KeyLogDlg::kGiveUp;

// Starts xdotool with `args` without waiting for it (the dialog's loop must
// run meanwhile to receive what it sends).
pid_t StartXdotool(const std::vector<std::string>& args)
{
    std::vector<char*> argv{const_cast<char*>("xdotool")};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    return ::posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Waits for a driver that StartXdotool started, if there is one.
void Reap(pid_t driver)
{
    int status = 0;
    if (driver > 0)
        ::waitpid(driver, &status, 0);
}

// Names the two paces the real-input tests run at.
std::string PaceName(const testing::TestParamInfo<bool>& info) { return info.param ? "HeldUp" : "Quick"; }

// Gives the keyboard focus to the window with this title and waits until it
// has it. Keys are then sent apart from it, through the X test extension to
// whatever has the focus: xdotool keys aimed at a window are released by
// another route, and a window that closes on a key press (Enter on OK) would
// leave that key held down in the X server.
bool FocusWindow(const std::string& title)
{
    const pid_t pid = StartXdotool({"search", "--sync", "--name", "^" + title + "$", "windowfocus", "--sync"});
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The key capture of the back-end suite, driven by xdotool started from the
// dialog's own handler once it is up.
class RealCaptureDlg : public KeyLogDlg {
public:
    // `busy`: the dialog's thread is held up while the user clicks and types,
    // so that the click, the keys and the last click all wait for it at once.
    explicit RealCaptureDlg(bool busy) : m_busy(busy) {}
    pid_t driver = -1;

protected:
    BOOL OnInitDialog() override
    {
        KeyLogDlg::OnInitDialog();
        SetTimer(kDrive, 200);
        return FALSE;
    }
    void OnTimer(UINT_PTR id) override
    {
        if (id != kDrive)
            return KeyLogDlg::OnTimer(id);
        KillTimer(kDrive);
        Drive();
    }
    // The user's part, once the dialog is up.
    virtual void Drive()
    {
        RECT field, ok;  // in screen pixels: without a window manager the window is where the framework put it
        GetDlgItem(kCapture)->GetWindowRect(&field);
        GetDlgItem(IDOK)->GetWindowRect(&ok);
        // Click into the field, press keys the dialog manager would otherwise
        // take (Tab, Esc, Enter), Shift+A and Left, then click OK.
        if (FocusWindow("Inner"))
            driver = StartXdotool({"mousemove", std::to_string(field.left + 5), std::to_string(field.top + 5), "click",
                                   "1", "sleep", m_busy ? "0" : "0.3", "key", "--delay", "80", "Tab", "Escape", "Return",
                                   "shift+a", "Left", "sleep", "0.3", "mousemove", std::to_string(ok.left + 5),
                                   std::to_string(ok.top + 5), "click", "1"});
        if (driver < 0) {
            EndDialog(-3);
            return;
        }
        if (m_busy) {
            Reap(driver);
            driver = -1;
        }
    }

private:
    bool m_busy;
};

// Held up (the click that opens the capture loop, the keys and the click on
// OK all wait at once): the keys must still go into the loop the click
// opened, in order, before OK. (The back-end suite walks it quickly.)
TEST(FltkDialogs, RealKeysReachTheReplacedWindowProcedureWhileTheDialogIsHeldUp)
{
    RealCaptureDlg dlg(true);
    const INT_PTR result = dlg.DoModal();
    Reap(dlg.driver);
    ASSERT_EQ(result, IDOK) << "log: " << dlg.log;
    EXPECT_EQ(dlg.captures, 1);
    // Tab, Esc and Enter arrive as key-down and character; Shift, then A with
    // its capital character; Left only as a key-down.
    EXPECT_EQ(dlg.log, "d9 c9 d1B c1B dD cD d10 d41 c41 d25 ");
}

// The close box pressed while a key capture runs ends the capture loop and
// the dialog at once (not at the next click).
class CloseDuringCaptureDlg : public RealCaptureDlg {
public:
    CloseDuringCaptureDlg() : RealCaptureDlg(false) {}
    bool closeSent = false;

protected:
    static constexpr UINT_PTR kClose = 3;
    void Drive() override
    {
        RECT field;
        GetDlgItem(kCapture)->GetWindowRect(&field);
        if (!FocusWindow("Inner"))
            return EndDialog(-3);
        Reap(StartXdotool({"mousemove", std::to_string(field.left + 5), std::to_string(field.top + 5), "click", "1"}));
    }
    void CaptureStarted() override { SetTimer(kClose, 100); }
    void OnTimer(UINT_PTR id) override
    {
        if (id != kClose)
            return RealCaptureDlg::OnTimer(id);
        KillTimer(kClose);  // runs inside the capture loop
        closeSent = PressCloseBox("Inner");
    }
};

TEST(FltkDialogs, TheCloseBoxEndsAKeyCaptureAndItsDialog)
{
    CloseDuringCaptureDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.captures, 1);
    EXPECT_TRUE(dlg.closeSent);
}

// A button that typing enables, clicked before the key (nothing happens) and
// right after it: each click must find the button as the input before it
// left it, also when the clicks and the key wait for the dialog together.
class EnabledByTypingDlg : public CDialog {
public:
    explicit EnabledByTypingDlg(bool busy) : CDialog(kNestedTemplate), m_busy(busy) {}
    CString typed;
    int presses = 0;  // of OK while enabled
    pid_t driver = -1;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        GetDlgItem(IDOK)->EnableWindow(FALSE);
        SetTimer(kDrive, 200);
        SetTimer(kGiveUp, 20000);
        return TRUE;
    }
    void OnTimer(UINT_PTR id) override
    {
        if (id == kGiveUp) {
            EndDialog(-2);
            return;
        }
        KillTimer(kDrive);
        RECT field, ok;
        GetDlgItem(kName)->GetWindowRect(&field);
        GetDlgItem(IDOK)->GetWindowRect(&ok);
        if (FocusWindow("Inner"))
        {
            const std::string pause = m_busy ? "0" : "0.3";
            driver = StartXdotool({"mousemove", std::to_string(ok.left + 5), std::to_string(ok.top + 5), "click", "1",
                                   "sleep", pause, "mousemove", std::to_string(field.left + 5),
                                   std::to_string(field.top + 5), "click", "1", "sleep", pause, "key", "x", "sleep",
                                   pause, "mousemove", std::to_string(ok.left + 5), std::to_string(ok.top + 5), "click",
                                   "1"});
        }
        if (driver < 0) {
            EndDialog(-3);
            return;
        }
        if (m_busy) {
            Reap(driver);
            driver = -1;
        }
    }
    void OnOK() override
    {
        ++presses;
        CDialog::OnOK();
    }
    afx_msg void OnUpdateName()
    {
        GetDlgItemText(kName, typed);
        GetDlgItem(IDOK)->EnableWindow(!typed.IsEmpty());
    }
    DECLARE_MESSAGE_MAP()

private:
    bool m_busy;
};

BEGIN_MESSAGE_MAP(EnabledByTypingDlg, CDialog)
    ON_EN_UPDATE(kName, &EnabledByTypingDlg::OnUpdateName)
END_MESSAGE_MAP()

class EnabledByTyping : public testing::TestWithParam<bool> {};

TEST_P(EnabledByTyping, EachClickFindsTheButtonAsTheInputBeforeItLeftIt)
{
    EnabledByTypingDlg dlg(GetParam());
    const INT_PTR result = dlg.DoModal();
    Reap(dlg.driver);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.typed, "x");
    EXPECT_EQ(dlg.presses, 1);
}

INSTANTIATE_TEST_SUITE_P(FltkDialogs, EnabledByTyping, testing::Values(false, true), PaceName);

class ShotDlg : public FormDlg {};

TEST(FltkDialogs, ScreenshotOfAShownDialog)
{
    const std::string path = std::string(std::getenv("ZN_BINARY_DIR") ? std::getenv("ZN_BINARY_DIR") : ".") +
                             "/dialogs-form-screenshot.png";
    std::remove(path.c_str());
    ShotDlg dlg;
    std::string error;
    EXPECT_EQ(ScreenshotDialog(dlg, path, &error), IDCANCEL) << error;
    std::ifstream png(path, std::ios::binary);
    ASSERT_TRUE(png) << error;
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[1], 'P');
    const unsigned width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
    const unsigned height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
    EXPECT_EQ(width, 279u);   // 186 dialog units
    EXPECT_EQ(height, 195u);  // 120 dialog units
}

// The form with `text` in one of its controls.
class ScriptsDlg : public FormDlg {
public:
    ScriptsDlg(int control, std::string text) : m_control(control), m_text(std::move(text)) {}

protected:
    BOOL OnInitDialog() override
    {
        FormDlg::OnInitDialog();
        SetDlgItemText(m_control, m_text.c_str());
        return TRUE;
    }

private:
    int m_control;
    std::string m_text;
};

// The PNG bytes of the form with `text` in `control`.
std::string ShotOf(int control, const std::string& text, const std::string& file)
{
    const std::string path = std::string(std::getenv("ZN_BINARY_DIR") ? std::getenv("ZN_BINARY_DIR") : ".") + "/" + file;
    std::remove(path.c_str());
    ScriptsDlg dlg(control, text);
    std::string error;
    EXPECT_EQ(ScreenshotDialog(dlg, path, &error), IDCANCEL) << error;
    std::ifstream png(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(png), {});
}

// Characters the dialog's font lacks are drawn in a font that has them: a
// static text and an edit box holding a name in three scripts differ from
// the same name ending in two unassigned characters, which every font draws
// as the same empty boxes.
TEST(FltkDialogs, NamesInEveryScriptAreDrawnNotBoxed)
{
    for (const int control : {kTitle, kName}) {
        const std::string tag = std::to_string(control);
        const std::string scripts = ShotOf(control, "Zo\u00eb \u03a9mega \u65e5\u672c", "dialogs-scripts-" + tag + ".png");
        const std::string boxes = ShotOf(control, "Zo\u00eb \u03a9mega \u0378\u0379", "dialogs-boxes-" + tag + ".png");
        ASSERT_FALSE(scripts.empty());
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(scripts, boxes) << "control " << control;
    }
}

// What a shell command prints (a tool of the test display: xprop, xdotool).
std::string Output(const std::string& command) { return RunOnHost(command); }

// The mouse on a slider's track, the clipboard and a selection made by the
// mouse, with real input: a press right of the thumb pages up by 10 (30 ->
// 40), never jumping to the pointer; Ctrl+A, Ctrl+C in the name, Ctrl+V in
// the note; a drag over the name's first two letters, typed over.
class MouseAndClipboardDlg : public FormDlg {
public:
    pid_t driver = -1;

protected:
    BOOL OnInitDialog() override
    {
        FormDlg::OnInitDialog();
        SetTimer(kDrive, 200);
        SetTimer(kGiveUp, 20000);
        return TRUE;
    }
    void OnTimer(UINT_PTR id) override
    {
        if (id == kGiveUp)
            return EndDialog(-2);
        KillTimer(kDrive);
        RECT slider, name, note, ok;
        GetDlgItem(kVolume)->GetWindowRect(&slider);
        GetDlgItem(kName)->GetWindowRect(&name);
        GetDlgItem(kNote)->GetWindowRect(&note);
        GetDlgItem(IDOK)->GetWindowRect(&ok);
        auto at = [](LONG x, LONG y) { return std::vector<std::string>{"mousemove", std::to_string(x), std::to_string(y)}; };
        std::vector<std::string> args;
        auto add = [&](std::vector<std::string> more) { args.insert(args.end(), more.begin(), more.end()); };
        const LONG middle = (slider.top + slider.bottom) / 2;
        add(at(slider.right - 4, middle));
        add({"click", "1", "sleep", "0.3"});
        add(at(name.left + 30, (name.top + name.bottom) / 2));
        add({"click", "1", "key", "--delay", "80", "ctrl+a", "ctrl+c"});
        add(at(note.left + 10, note.top + 8));
        add({"click", "1", "key", "--delay", "80", "ctrl+v", "sleep", "0.3"});
        // A drag from the name's left edge over about two letters, at a
        // hand's pace (FLTK takes a move that comes with the release for
        // no drag).
        add(at(name.left + 3, (name.top + name.bottom) / 2));
        add({"mousedown", "1", "sleep", "0.2"});
        add(at(name.left + 3 + 15, (name.top + name.bottom) / 2));
        add({"sleep", "0.2", "mouseup", "1", "sleep", "0.3", "key", "Greek_OMEGA"});  // not on the keymap: xdotool maps it
        add({"sleep", "0.3"});
        add(at(ok.left + 5, ok.top + 5));
        add({"click", "1"});
        if (FocusWindow("Form"))
            driver = StartXdotool(args);
        if (driver < 0)
            EndDialog(-3);
    }
};

TEST(FltkDialogs, TrackPressPagesAndTheClipboardAndMouseSelectionWork)
{
    MouseAndClipboardDlg dlg;
    dlg.name = "Anna";
    const INT_PTR result = dlg.DoModal();
    Reap(dlg.driver);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.volume, 40);
    EXPECT_STREQ(dlg.note, "Anna");
    // The drag took the first two letters (15 pixels); the omega key
    // (xdotool's mapping gives the small letter or the capital) replaced them.
    const std::string name = dlg.name.str();
    EXPECT_TRUE(name == "ωna" || name == "Ωna") << name;
}

// A modal dialog asks the window manager for no minimise button; minimised
// all the same (here: unmapped, as a window manager does), it is shown again
// at once instead of leaving its chain hidden while the program runs on.
class MinimisedDlg : public InnerDlg {
public:
    std::string hints;
    bool unmapped = false, back = false;

protected:
    static constexpr UINT_PTR kLook = 3;
    BOOL OnInitDialog() override
    {
        InnerDlg::OnInitDialog();
        SetTimer(kDrive, 200);
        SetTimer(kGiveUp, 20000);
        return TRUE;
    }
    void OnTimer(UINT_PTR id) override
    {
        if (id == kGiveUp)
            return EndDialog(-2);
        if (id == kDrive) {
            KillTimer(kDrive);
            hints = Output("xprop -name Inner _MOTIF_WM_HINTS");
            unmapped = Output("xdotool search --sync --name '^Inner$' windowunmap --sync %@ && echo done").find("done") !=
                       std::string::npos;
            SetTimer(kLook, 100);
            return;
        }
        // Shown again: the dialog's loop ran meanwhile.
        if (!Output("xdotool search --onlyvisible --name '^Inner$'").empty()) {
            back = true;
            EndDialog(IDOK);
        }
    }
};

TEST(FltkDialogs, AMinimisedModalDialogComesBack)
{
    MinimisedDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.unmapped);
    EXPECT_TRUE(dlg.back);
    // Functions and decorations given (flags 3); move and close only (4 | 32);
    // border, title and menu, no minimise or maximise button (2 | 8 | 16).
    EXPECT_NE(dlg.hints.find("0x3, 0x24, 0x1a, 0x0, 0x0"), std::string::npos) << dlg.hints;
}

// The right button's menu in an edit box: with nothing selected, the arrows
// pass over Cut, Copy and Delete to Paste and Select All; what is selected
// then is typed over.
class EditMenuDlg : public InnerDlg {
public:
    pid_t driver = -1;

protected:
    BOOL OnInitDialog() override
    {
        InnerDlg::OnInitDialog();
        SetTimer(kDrive, 200);
        SetTimer(kGiveUp, 20000);
        return TRUE;
    }
    void OnTimer(UINT_PTR id) override
    {
        if (id == kGiveUp)
            return EndDialog(-2);
        KillTimer(kDrive);
        RECT field;
        GetDlgItem(kName)->GetWindowRect(&field);
        const std::string x = std::to_string(field.left + 20), y = std::to_string((field.top + field.bottom) / 2);
        if (FocusWindow("Inner"))
            driver = StartXdotool({"mousemove", x, y, "click", "1", "key", "End", "sleep", "0.3", "click", "3",
                                   "sleep", "0.5", "key", "--delay", "150", "Down", "Down", "Return", "sleep", "0.5",
                                   "key", "--delay", "80", "X", "Return"});
        if (driver < 0)
            EndDialog(-3);
    }
};

TEST(FltkDialogs, TheEditMenuSelectsAll)
{
    EditMenuDlg dlg;
    dlg.name = "Anna";
    const INT_PTR result = dlg.DoModal();
    Reap(dlg.driver);
    EXPECT_EQ(result, IDOK);
    EXPECT_STREQ(dlg.name, "X");
}

}  // namespace
