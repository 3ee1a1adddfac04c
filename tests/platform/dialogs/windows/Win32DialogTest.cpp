// Dialogs in real Win32 windows (under Wine on an Xvfb display): the windows
// the system shows for a template, a real click and real keys from xdotool,
// which Wine turns into Win32 input. What every back end does alike is
// walked in DialogBackEndTest.cpp; here is what the system's own dialogs do.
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
