// The headless driver's actions wait until their control can take them: a
// control the dialog enables or shows a few timer ticks later gets the action
// then; one that stays disabled fails at the deadline, as it did at once.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/headless/HeadlessDriver.h"
#include "tests/platform/dialogs/TestDialogs.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT_PTR kTick = 9;
constexpr UINT kTickMs = 30;

// A form whose control `held` is disabled (or hidden) when it opens and
// enabled (or shown) again at its timer's `ticksToRelease`-th tick (never
// with 0). The held control has the focus first, for the key actions.
class LateDlg : public FormDlg {
public:
    LateDlg(int held, bool hide, int ticksToRelease) : m_held(held), m_hide(hide), m_ticksToRelease(ticksToRelease) {}
    int ticks = 0;

protected:
    BOOL OnInitDialog() override
    {
        FormDlg::OnInitDialog();
        CWnd* held = GetDlgItem(m_held);
        GotoDlgCtrl(held);
        if (m_hide)
            held->ShowWindow(SW_HIDE);
        else
            held->EnableWindow(FALSE);
        SetTimer(kTick, kTickMs);
        return FALSE;
    }
    void OnTimer(UINT_PTR id) override
    {
        if (id != kTick || ++ticks != m_ticksToRelease)
            return;
        if (m_hide)
            GetDlgItem(m_held)->ShowWindow(SW_SHOW);
        else
            GetDlgItem(m_held)->EnableWindow(TRUE);
    }

private:
    int m_held;
    bool m_hide;
    int m_ticksToRelease;
};

class ActionWait : public ::testing::Test {
protected:
    void SetUp() override { user.Reset(); }
    void TearDown() override
    {
        user.Reset();
        EXPECT_EQ(user.Waiting(), 0u);
    }
    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
};

TEST_F(ActionWait, EachActionWaitsForItsControlToBeEnabledOrShown)
{
    struct Case {
        const char* what;
        int held;
        bool hide;
        ZnDialogScript action;
        std::function<void(const FormDlg&)> check;
    };
    const Case cases[] = {
        {"Click on a disabled check box", kAgree, false, ZnDialogScript().Click(kAgree),
         [](const FormDlg& d) { EXPECT_EQ(d.agree, 0); }},
        {"Check on a hidden check box", kAgree, true, ZnDialogScript().Check(kAgree, false),
         [](const FormDlg& d) { EXPECT_EQ(d.agree, 0); }},
        {"TypeInto a disabled edit box", kName, false, ZnDialogScript().TypeInto(kName, "Zo\xC3\xAB"),
         [](const FormDlg& d) { EXPECT_EQ(std::string(d.name), "Zo\xC3\xAB"); }},
        {"Type into the focused edit box while it is hidden", kName, true, ZnDialogScript().Type("Bo"),
         [](const FormDlg& d) { EXPECT_NE(std::string(d.name).find("Bo"), std::string::npos) << d.name; }},
        // A disabled control gives its focus up, so the key waits on a hidden one.
        {"Key on the focused edit box while it is hidden", kName, true, ZnDialogScript().Key('Q', ZN_SHIFT),
         [](const FormDlg& d) { EXPECT_NE(std::string(d.name).find('Q'), std::string::npos) << d.name; }},
        {"Slide a disabled slider", kVolume, false, ZnDialogScript().Slide(kVolume, 55),
         [](const FormDlg& d) { EXPECT_EQ(d.volume, 55); }},
        {"Click on a hidden radio button", kSmall, true, ZnDialogScript().Click(kSmall),
         [](const FormDlg& d) { EXPECT_EQ(d.size, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user.Reset();
        ZnDialogScript script = c.action;
        user.Expect(kFormTemplate, script.Click(IDOK));
        LateDlg dlg(c.held, c.hide, 3);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(user.Problems().empty()) << testing::PrintToString(user.Problems());
        EXPECT_EQ(dlg.ticks, 3);  // acted on at the tick that released it, before the next
        c.check(dlg);
    }
}

TEST_F(ActionWait, AChoiceWaitsForItsComboBox)
{
    std::string chosen;
    user.Expect(kFormTemplate, ZnDialogScript()
                                   .Choose(kColour, "Red")
                                   .Inspect([&](const ZnDialogView& v) {
                                       chosen = v.Control(kColour).items.at(v.Control(kColour).selection);
                                   })
                                   .Click(IDOK));
    LateDlg dlg(kColour, false, 2);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(user.Problems().empty()) << testing::PrintToString(user.Problems());
    EXPECT_EQ(chosen, "Red");
}

// A control that never becomes enabled: the action waits out the deadline,
// with the dialog's timer firing at its own pace meanwhile (never faster),
// then fails with the message it always had; the script goes on.
TEST_F(ActionWait, AControlStillDisabledAtTheDeadlineFailsLoudly)
{
    const auto deadline = std::chrono::milliseconds(300);
    user.SetActionDeadline(deadline);
    user.Expect(kFormTemplate, ZnDialogScript().Click(kAgree).Click(IDOK));
    LateDlg dlg(kAgree, false, 0);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_GE(Clock::now() - start, deadline);
    EXPECT_EQ(user.Problems(),
              std::vector<std::string>{"Click(101) in dialog 9001 \"Form\": the control is disabled"});
    EXPECT_EQ(dlg.agree, 1);
    EXPECT_GE(dlg.ticks, 1);
    EXPECT_LE(dlg.ticks, static_cast<int>(deadline.count() / kTickMs) + 1);
}

// A dialog left to itself runs with its timers firing until its own code
// ends it; one that never ends is ended at the deadline, loudly.
TEST_F(ActionWait, ADialogLeftToItselfRunsUntilItEndsOrTheDeadline)
{
    class EndsAtTickDlg : public LateDlg {
    public:
        explicit EndsAtTickDlg(int endAt) : LateDlg(kAgree, false, 0), m_endAt(endAt) {}

    protected:
        void OnTimer(UINT_PTR id) override
        {
            LateDlg::OnTimer(id);
            if (ticks == m_endAt)
                EndDialog(IDOK);
        }

    private:
        int m_endAt;
    };
    user.SetActionDeadline(std::chrono::milliseconds(300));
    {
        user.Expect(kFormTemplate, ZnDialogScript().LetRun());
        EndsAtTickDlg dlg(3);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.ticks, 3);
        EXPECT_TRUE(user.Problems().empty()) << testing::PrintToString(user.Problems());
    }
    {
        user.Expect(kFormTemplate, ZnDialogScript().LetRun());
        EndsAtTickDlg dlg(0);
        EXPECT_EQ(dlg.DoModal(), -1);
        EXPECT_GE(dlg.ticks, 1);
        EXPECT_EQ(user.Problems(), (std::vector<std::string>{
                                       "LetRun in dialog 9001 \"Form\": still up after the action deadline",
                                       "script for dialog 9001 \"Form\" ran out before the dialog ended"}));
    }
}

// Without a wait, the dialog's timers fire only when a script says so: what
// a dialog shows before its first tick stays testable.
TEST_F(ActionWait, TimersDoNotFireWhileNothingWaits)
{
    user.Expect(kFormTemplate, ZnDialogScript().TypeInto(kName, "Ann").Click(IDOK));
    LateDlg dlg(kAgree, false, 1);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.ticks, 0);
}

}  // namespace
