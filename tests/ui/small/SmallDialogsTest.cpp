// The message, yes/no and question dialogs, driven on the headless back end.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/ZnMouse.h"
#include "platform/dialogs/headless/HeadlessDriver.h"
#include "resources/resource.h"
#include "ui/MessageDlg.h"
#include "ui/YesNoDlg.h"
#include "ui/ZnQuestionDlg.h"

namespace {

// The control `id` as the user saw it (an empty view when there is none).
ZnControlView Control(const ZnDialogView& v, int id)
{
    // Ids are compared in the order of the view's list, so the first match wins if an id occurs
    // twice.
    for (const ZnControlView& c : v.controls)
        if (c.id == id)
            return c;
    // A default view lets the caller's own expectation on text or limit fail, with no null pointer
    // to check first.
    return ZnControlView();
}

// Gives the id of the first control marked as focused. The -1 for "none" matches no id the tests
// compare it with, so a dialog without focus fails the check.
int FocusedId(const ZnDialogView& v)
{
    for (const ZnControlView& c : v.controls)
        if (c.focused)
            return c.id;
    return -1;
}

// Shared frame for the tests: each queues a script with Expect(), runs DoModal(), which plays the
// script and returns, and then checks the result, the dialog's members and Last().
class SmallDialogs : public ::testing::Test {
protected:
    void SetUp() override { user.Reset(); }
    // A script still waiting means that a dialog the test announced did not open. Both checks come
    // before Reset(), which prepares the driver for the next test.
    void TearDown() override
    {
        EXPECT_EQ(user.Waiting(), 0u);
        for (const std::string& problem : user.Problems())
            ADD_FAILURE() << problem;
        user.Reset();
    }
    // The dialog as the user saw it when it closed.
    ZnDialogView Last() const { return user.Closed().empty() ? ZnDialogView() : user.Closed().back(); }

    // Refers to the one driver that Get() hands out, so its state would carry over from test to
    // test without the two resets.
    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
};

// Types one character more than fits: 26 small letters and 15 capitals make 41, and the answer
// must end at "N", without the final "O".
TEST_F(SmallDialogs, TheQuestionTakesAtMostFortyCharacters)
{
    const std::string typed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNO";  // 41
    // Guards the literal itself: at 40 characters or fewer the test would pass without reaching
    // the limit.
    ASSERT_EQ(typed.size(), 41u);
    // The script has to be queued before DoModal(), which does not return until the dialog has
    // closed.
    user.Expect(IDD_QUESTION, ZnDialogScript().Type(typed).Click(IDOK));
    ZnQuestionDlg ask(nullptr);
    ask.m_prompt = "Enter New Player Name :";
    EXPECT_EQ(ask.DoModal(), IDOK);
    EXPECT_EQ(std::string(ask.m_answer), typed.substr(0, 40));
    // Checks the limit set on the edit control too, not only the shortened result.
    EXPECT_EQ(Control(Last(), IDC_QUESTION_ANSWER).limit, 40u);
}

TEST_F(SmallDialogs, TheQuestionOpensOnTheAnswerWithPromptAndProposal)
{
    user.Expect(IDD_QUESTION, ZnDialogScript()
                                  .Inspect([](const ZnDialogView& v) {
                                      // Inspect runs while the dialog is open and before the
                                      // click, so this is the focus the user starts with.
                                      EXPECT_EQ(FocusedId(v), IDC_QUESTION_ANSWER);
                                      EXPECT_EQ(Control(v, IDC_QUESTION_ANSWER).text, "Bob");
                                      EXPECT_EQ(Control(v, IDC_QUESTION_PROMPT).text, "Rename player Bob to :");
                                      EXPECT_TRUE(Control(v, IDC_QUESTION_PROMPT).readOnly);
                                      EXPECT_EQ(v.caption, "");  // the template's empty title
                                  })
                                  .Click(IDOK));
    ZnQuestionDlg ask(nullptr);
    ask.m_prompt = "Rename player Bob to :";
    ask.m_answer = "Bob";
    EXPECT_EQ(ask.DoModal(), IDOK);
    EXPECT_EQ(std::string(ask.m_answer), "Bob");

    // Opens the same object a second time, now with a caption, to show that a title set in the
    // member replaces the empty one. The result does not matter here.
    user.Expect(IDD_QUESTION, ZnDialogScript().Click(IDCANCEL));
    ask.m_caption = "New Player";
    ask.DoModal();
    EXPECT_EQ(Last().caption, "New Player");
}

// Runs each way of closing the box from the same proposal. OK and Enter hand over what was typed,
// even nothing at all; Cancel, Esc and the close box leave the member alone.
TEST_F(SmallDialogs, TheQuestionEndsWithOkOrLeavesTheAnswerAsItWas)
{
    const struct {
        const char* how;
        std::function<ZnDialogScript()> script;
        int result;
        const char* answer;
    } cases[] = {
        {"OK on an empty box", [] { return ZnDialogScript().TypeInto(IDC_QUESTION_ANSWER, "").Click(IDOK); }, IDOK,
         ""},
        {"Enter", [] { return ZnDialogScript().TypeInto(IDC_QUESTION_ANSWER, "Anna").Key(VK_RETURN); }, IDOK, "Anna"},
        {"Cancel", [] { return ZnDialogScript().TypeInto(IDC_QUESTION_ANSWER, "Anna").Click(IDCANCEL); }, IDCANCEL,
         "Proposal"},
        {"Esc", [] { return ZnDialogScript().TypeInto(IDC_QUESTION_ANSWER, "Anna").Key(VK_ESCAPE); }, IDCANCEL,
         "Proposal"},
        {"close box", [] { return ZnDialogScript().TypeInto(IDC_QUESTION_ANSWER, "Anna").Close(); }, IDCANCEL,
         "Proposal"},
    };
    for (const auto& c : cases) {
        user.Expect(IDD_QUESTION, c.script());
        ZnQuestionDlg ask(nullptr);
        // Differs from the typed "Anna" and from the empty text, so the check can tell a kept
        // answer from one that was read back.
        ask.m_answer = "Proposal";
        EXPECT_EQ(ask.DoModal(), c.result) << c.how;
        EXPECT_EQ(std::string(ask.m_answer), c.answer) << c.how;
    }
}

TEST_F(SmallDialogs, YesNoAnswersAndShowsItsCaptionEvenWhenEmpty)
{
    const struct {
        const char* how;
        std::function<ZnDialogScript()> script;
        int result;
    } cases[] = {
        {"Yes", [] { return ZnDialogScript().Click(IDOK); }, IDOK},
        {"Enter", [] { return ZnDialogScript().Key(VK_RETURN); }, IDOK},
        {"No", [] { return ZnDialogScript().Click(IDCANCEL); }, IDCANCEL},
        {"Esc", [] { return ZnDialogScript().Key(VK_ESCAPE); }, IDCANCEL},
    };
    for (const auto& c : cases) {
        user.Expect(IDD_YESNO, c.script());
        YesNoDlg ask(nullptr);
        ask.m_text = "Do you really want to delete player:\n\"Anna\"";
        EXPECT_EQ(ask.DoModal(), c.result) << c.how;
        // The caption member is left unset in this loop, and the title must then be empty too.
        EXPECT_EQ(Last().caption, "") << c.how;
        EXPECT_EQ(Control(Last(), IDC_YESNO_TEXT).text, "Do you really want to delete player:\n\"Anna\"") << c.how;
    }

    // "Yes" reads nothing back; the caption member becomes the title.
    user.Expect(IDD_YESNO, ZnDialogScript()
                               .Inspect([](const ZnDialogView& v) {
                                   EXPECT_EQ(v.caption, "Confirm clear history");
                                   EXPECT_EQ(FocusedId(v), IDOK);
                               })
                               .Do([](CDialog& d) { d.SetDlgItemText(IDC_YESNO_TEXT, "changed"); })
                               .Click(IDOK));
    YesNoDlg ask(nullptr);
    ask.m_caption = "Confirm clear history";
    ask.m_text = "Are you sure you want to clear Anna's history?";
    EXPECT_EQ(ask.DoModal(), IDOK);
    // The script put "changed" into the control before OK, so the old text here shows that the
    // member was not overwritten.
    EXPECT_EQ(std::string(ask.m_text), "Are you sure you want to clear Anna's history?");
}

TEST_F(SmallDialogs, MessageShowsItsTextAndEndsWithOkOrCancel)
{
    const struct {
        const char* how;
        // Takes a script already begun and returns it with the closing step added, so the loop can
        // put its inspection first.
        std::function<ZnDialogScript(ZnDialogScript)> script;  // adds the steps that end it
        int result;
    } cases[] = {
        {"OK", [](ZnDialogScript s) { return s.Click(IDOK); }, IDOK},
        {"Esc", [](ZnDialogScript s) { return s.Key(VK_ESCAPE); }, IDCANCEL},
        {"close box", [](ZnDialogScript s) { return s.Close(); }, IDCANCEL},
    };
    for (const auto& c : cases) {
        // Filled in by the script below. If the inspection does not run, it stays -1 and the focus
        // check fails.
        int focusedAtOpening = -1;
        user.Expect(IDD_MESSAGE, c.script(ZnDialogScript().Inspect(
                                     [&](const ZnDialogView& v) { focusedAtOpening = FocusedId(v); })));
        MessageDlg message("There are no defined players.", nullptr);
        EXPECT_EQ(message.DoModal(), c.result) << c.how;
        EXPECT_EQ(Last().caption, "Message");
        EXPECT_EQ(Control(Last(), IDC_MESSAGE_TEXT).text, "There are no defined players.");
        EXPECT_EQ(focusedAtOpening, IDOK) << c.how;
    }
}

// Each of the three shows the cursor the game hid, at once, and raises the
// show counter only to visible: one ShowMouse(false) afterwards hides it again.
TEST_F(SmallDialogs, TheCursorIsVisibleWhileAnyOfThemIsOpen)
{
    // Each entry builds and runs its own dialog, because the three classes have different
    // constructors; the id tells the driver which template to expect.
    const struct {
        unsigned templateId;
        std::function<void()> run;
    } dialogs[] = {
        {IDD_MESSAGE, [] { MessageDlg(CString("Hello"), nullptr).DoModal(); }},
        {IDD_YESNO, [] { YesNoDlg(nullptr).DoModal(); }},
        {IDD_QUESTION, [] { ZnQuestionDlg(nullptr).DoModal(); }},
    };
    for (const auto& d : dialogs) {
        // The loop stops at the first count that hides the cursor, and the extra call goes one
        // lower. A dialog that raised the count by just one would therefore still leave the cursor
        // hidden.
        while (IsMouseShown())
            ShowMouse(false);
        ShowMouse(false);  // hidden twice over, as games hide it
        bool shownAtOpen = false;
        user.Expect(d.templateId, ZnDialogScript().Do([&](CDialog&) { shownAtOpen = IsMouseShown(); }).Key(VK_ESCAPE));
        d.run();
        EXPECT_TRUE(shownAtOpen) << d.templateId;
        EXPECT_TRUE(IsMouseShown()) << d.templateId << ": the dialog does not hide it again";
        ShowMouse(false);
        EXPECT_FALSE(IsMouseShown()) << d.templateId << ": the game hides it again with one call";
        // Makes the cursor visible again for the next round and for later tests, since the counter
        // is not part of the fixture.
        while (!IsMouseShown())
            ShowMouse(true);
    }
}

}  // namespace
