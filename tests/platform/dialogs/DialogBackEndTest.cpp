// One suite over every dialog back end: the same walks through real dialogs
// on the headless back end (its driver plays the user), on FLTK and on Win32
// (real clicks and keys on the display). The user of each is in
// BackEndUser.h; the build compiles this file once per back end it has.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/dialogs/testing/DialogCapture.h"
#include "tests/platform/dialogs/BackEndUser.h"
#include "tests/platform/dialogs/KeyLogDialog.h"
#include "tests/platform/dialogs/TestDialogs.h"

namespace {

constexpr UINT_PTR kGiveUp = 2;

// A dialog that ends itself with -2 when nothing else ended it within 20 s,
// so that a user who never comes ends the test instead of hanging it.
template <typename Base>
class Guarded : public Base {
protected:
    BOOL OnInitDialog() override
    {
        const BOOL focus = Base::OnInitDialog();
        this->SetTimer(kGiveUp, 20000);
        return focus;
    }
    void OnTimer(UINT_PTR id) override
    {
        if (id == kGiveUp)
            this->EndDialog(-2);
    }
};

class DialogBackEnd : public testing::Test {
protected:
    void TearDown() override
    {
        for (const std::string& p : user->Done())
            ADD_FAILURE() << p;
    }
    std::unique_ptr<BackEndUser> user = BackEndUser::Make();
};

TEST_F(DialogBackEnd, RunsOnTheBackEndTheBuildChose)
{
    EXPECT_EQ(ZnDialogBackendName(), user->BackEnd());
}

// A click on a button arrives as the button's click in the dialog's handler.
class ClickDlg : public Guarded<InnerDlg> {
public:
    int oks = 0;

protected:
    void OnOK() override
    {
        ++oks;
        CDialog::OnOK();
    }
};

TEST_F(DialogBackEnd, AClickArrivesAsTheButtonsClick)
{
    ClickDlg dlg;
    user->Plan(kNested, {ClickOn(IDOK)});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.oks, 1);
}

// Key capture: while the field has the focus its window procedure is
// replaced and a loop of the dialog's own takes the keys the dialog would
// otherwise use; the click on OK ends the capture and presses OK.
TEST_F(DialogBackEnd, KeysReachTheReplacedWindowProcedure)
{
    KeyLogDlg dlg;
    user->Plan(kNested, {ClickOn(kName), Press("Tab Escape Return shift+a Left"), ClickOn(IDOK)});
    ASSERT_EQ(dlg.DoModal(), IDOK) << "log: " << dlg.log;
    EXPECT_EQ(dlg.captures, 1);
    // Tab, Esc and Enter arrive as key-down and character; Shift, then A with
    // its capital character; Left only as a key-down.
    EXPECT_EQ(dlg.log, "d9 c9 d1B c1B dD cD d10 d41 c41 d25 ");
}

// Tab, Shift+Tab and the mnemonics: the focus and the clicks in order.
TEST_F(DialogBackEnd, MnemonicsAndTabOrder)
{
    Guarded<MnemonicDlg> dlg;
    user->Plan(kMnemonics, {Press("Tab Tab shift+Tab alt+e a alt+n s alt+d alt+s Return")});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.focused, (std::vector<int>{kName, kSound, kAssign, kSound, kRestore, kAssign, kName, kSound}));
    EXPECT_EQ(dlg.clicked, (std::vector<int>{kRestore, kAssign, kSound, IDOK}));
    EXPECT_EQ(dlg.name, "s");
    EXPECT_EQ(dlg.sound, 1);
}

// Typing into an edit box, moving its caret with the arrow keys, and Enter
// pressing the default button.
TEST_F(DialogBackEnd, TypingIntoAnEditBox)
{
    Guarded<InnerDlg> dlg;
    user->Plan(kNested, {Press("H i space B o b Left Left Left BackSpace Return")});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.name, "HiBob");  // the space before "Bob" went with Backspace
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

class TimedOuterDlg : public Guarded<FormDlg> {
public:
    int innerTicks = 0;
    INT_PTR innerResult = 0;

protected:
    BOOL OnInitDialog() override
    {
        Guarded::OnInitDialog();
        SetTimer(1, 50);
        return TRUE;
    }
    void OnTimer(UINT_PTR id) override
    {
        if (id != 1)
            return Guarded::OnTimer(id);
        KillTimer(1);
        TimedInnerDlg inner;
        innerResult = inner.DoModal();
        innerTicks = inner.ticks;
        EndDialog(static_cast<int>(innerResult) + 10);
    }
};

TEST_F(DialogBackEnd, TimersAndNestedDialogs)
{
    TimedOuterDlg dlg;
    user->Plan(kForm, {});
    user->Plan(kNested, {});
    EXPECT_EQ(dlg.DoModal(), IDOK + 10);
    EXPECT_EQ(dlg.innerResult, IDOK);
    EXPECT_EQ(dlg.innerTicks, 3);
}

// What the dialog shows can be read back (for screenshots), where the back
// end draws it: the controls and their text, not one flat face.
TEST_F(DialogBackEnd, CaptureSeesTheDrawnControls)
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
            SetTimer(1, 100);
            return TRUE;
        }
        void OnTimer(UINT_PTR) override
        {
            KillTimer(1);
            captured = ZnCaptureDialog(m_hWnd, &width, &height, &pixels);
            EndDialog(IDOK);
        }
    } dlg;
    user->Plan(kForm, {});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(dlg.captured, user->Draws());
    if (!dlg.captured)
        return;
    EXPECT_GT(dlg.width, 100);
    EXPECT_GT(dlg.height, 100);
    ASSERT_EQ(static_cast<size_t>(dlg.width) * static_cast<size_t>(dlg.height), dlg.pixels.size());
    std::map<std::uint32_t, int> colours;
    size_t differing = 0;
    for (std::uint32_t p : dlg.pixels) {
        ++colours[p];
        differing += p != dlg.pixels[0];
    }
    EXPECT_GT(colours.size(), 3u);
    EXPECT_GT(differing, dlg.pixels.size() / 50);
}

}  // namespace
