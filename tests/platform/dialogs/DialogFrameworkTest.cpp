// The framework on the headless back end: modal end codes, data exchange,
// timers, nested dialogs, message boxes, geometry.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/dialogs/CHyperLink.h"
#include "platform/dialogs/DialogUnits.h"
#include "platform/dialogs/headless/HeadlessDriver.h"
#include "tests/platform/dialogs/TestDialogs.h"

namespace {

// All tests share the one headless driver. Each starts from a reset driver, queues its scripts
// with Expect and then calls DoModal, which plays them.
class DialogFramework : public ::testing::Test {
protected:
    void SetUp() override { user.Reset(); }
    // A script still waiting belongs to a dialog that never opened, and that fails the test even
    // when its other checks hold.
    void TearDown() override { EXPECT_EQ(user.Waiting(), 0u); }
    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
};

TEST_F(DialogFramework, EndCodes)
{
    struct Case {
        const char* what;
        ZnDialogScript script;
        INT_PTR result;
    };
    // The two Enter cases differ only in the focus: from the check box kAgree the key goes to the
    // default button and gives IDOK, while from the Cancel button it presses that one and gives
    // IDCANCEL. The value given to EndDialog comes back from DoModal unchanged.
    const Case cases[] = {
        {"OK button", ZnDialogScript().Click(IDOK), IDOK},
        {"Cancel button", ZnDialogScript().Click(IDCANCEL), IDCANCEL},
        {"Esc", ZnDialogScript().Key(VK_ESCAPE), IDCANCEL},
        {"Enter presses the default button", ZnDialogScript().Focus(kAgree).Key(VK_RETURN), IDOK},
        {"Enter on a focused push button presses it", ZnDialogScript().Focus(IDCANCEL).Key(VK_RETURN), IDCANCEL},
        {"close box", ZnDialogScript().Close(), IDCANCEL},
        {"EndDialog", ZnDialogScript().End(7), 7},
    };
    for (const Case& c : cases) {
        // SetUp ran only once for the whole table, so each case clears the driver itself;
        // otherwise a problem in one case would be counted against the next.
        user.Reset();
        user.Expect(kFormTemplate, c.script);
        FormDlg dlg;
        EXPECT_EQ(dlg.DoModal(), c.result) << c.what;
        // The message after << is evaluated only when the check fails, and then the list has a
        // front element.
        EXPECT_TRUE(user.Problems().empty()) << c.what << ": " << user.Problems().front();
        // The dialog object outlives its window, and its handle must be null again once DoModal
        // has returned.
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
}

// DoModal gives -1 in all three cases, but only the last two count as problems of the test script:
// a template that does not exist is an answer the program itself has to handle.
TEST_F(DialogFramework, CannotShowGivesMinusOne)
{
    CDialog missing(4242);  // no such template under the program's state
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_TRUE(user.Problems().empty());

    FormDlg unscripted;
    EXPECT_EQ(unscripted.DoModal(), -1);
    ASSERT_EQ(user.Problems().size(), 1u);
    EXPECT_NE(user.Problems()[0].find("no script"), std::string::npos);

    // Clears the "no script" problem, so that the count of 1 below is the new one alone.
    user.Reset();
    // A click on the check box leaves the dialog open. With no step left nothing could end it, so
    // the driver gives up with -1 instead of waiting forever.
    user.Expect(kFormTemplate, ZnDialogScript().Click(kAgree));  // never ends its dialog
    FormDlg runsOut;
    EXPECT_EQ(runsOut.DoModal(), -1);
    ASSERT_EQ(user.Problems().size(), 1u);
    EXPECT_NE(user.Problems()[0].find("ran out"), std::string::npos);
}

TEST_F(DialogFramework, DataExchangeBothWays)
{
    // Holds a copy of the view taken before any input, so it can still be checked once the dialog
    // is gone.
    ZnDialogView atStart;
    user.Expect(kFormTemplate, ZnDialogScript()
                                   .Inspect([&](const ZnDialogView& v) { atStart = v; })
                                   .TypeInto(kName, "Bartholomew the Great")  // 10 characters fit
                                   .Click(kAgree)
                                   .Click(kSmall)
                                   .Slide(kVolume, 140)  // beyond the range
                                   .Focus(kNote)
                                   .Type("one")
                                   .Key(VK_RETURN)  // a new line in a multi-line box that wants it
                                   .Type("two")
                                   .Choose(kColour, "Red")
                                   .Click(IDOK));
    FormDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(user.Problems().empty());

    EXPECT_EQ(atStart.Control(kName).text, "Ann");
    EXPECT_EQ(atStart.Control(kName).limit, 10u);
    EXPECT_EQ(atStart.Control(kAgree).check, 1);
    EXPECT_EQ(atStart.Control(kLarge).check, 1);
    // The radio buttons exclude each other: kLarge is on at the start, and the script's click on
    // kSmall moves the choice.
    EXPECT_EQ(atStart.Control(kSmall).check, 0);
    EXPECT_EQ(atStart.Control(kVolume).sliderPos, 30);
    EXPECT_EQ(atStart.Control(kColour).items, (std::vector<std::string>{"Red", "Green"}));
    EXPECT_EQ(atStart.Control(kColour).selection, 1);
    EXPECT_EQ(atStart.FocusedId(), kName);  // the first control that takes the focus
    EXPECT_TRUE(atStart.Control(IDOK).isDefault);
    EXPECT_FALSE(atStart.Control(kHidden).shown);

    // TypeInto replaces the old "Ann", and the limit of 10 cuts the typed name after "Bartholome".
    EXPECT_EQ(dlg.name, "Bartholome");
    // The box started checked, so one click clears it.
    EXPECT_EQ(dlg.agree, 0);
    // The radio group is read back as the index of the chosen button, and kSmall is number 0.
    EXPECT_EQ(dlg.size, 0);
    // The slide to 140 stops at 100, the end of the range.
    EXPECT_EQ(dlg.volume, 100);
    // Enter went into the text as "\r\n" and did not press the default button, or the dialog would
    // have closed before "two" was typed.
    EXPECT_EQ(dlg.note, "one\r\ntwo");
    ASSERT_EQ(user.Closed().size(), 1u);
    // Closed() keeps the last state of each dialog after its window has gone. The selection went
    // from 1, "Green", to 0, "Red".
    EXPECT_EQ(user.Closed()[0].Control(kColour).selection, 0);
    EXPECT_EQ(user.Closed()[0].result, IDOK);
}

TEST_F(DialogFramework, EditBoxesTypeAtTheCaret)
{
    std::vector<std::string> texts;
    // Reads the text from the live control. The dialog ends with Cancel, so its member `name`
    // would not show these edits.
    auto note = [&](const ZnDialogView& v) { texts.push_back(v.Control(kName).text); };
    user.Expect(kFormTemplate, ZnDialogScript()
                                   .TypeInto(kName, "abd")
                                   .Key(VK_LEFT)
                                   .Type("c")
                                   .Inspect(note)
                                   .Key(VK_HOME)
                                   .Key(VK_DELETE)
                                   .Inspect(note)
                                   .Key(VK_END)
                                   .Key(VK_BACK)
                                   .Inspect(note)
                                   .Click(IDCANCEL));
    FormDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // After "abd", Left puts the caret before the "d" and "c" makes "abcd". Home and Delete take
    // the "a", then End and Backspace take the "d".
    EXPECT_EQ(texts, (std::vector<std::string>{"abcd", "bcd", "bc"}));
}

TEST_F(DialogFramework, SliderCustomDrawComesFromTheLoop)
{
    // Declared before the script because the Inspect steps look at its draw records while it is
    // still open.
    FormDlg dlg;
    user.Expect(kFormTemplate, ZnDialogScript()
                                   .Inspect([&](const ZnDialogView&) {
                                       // drawn once when shown, with the position set up by then
                                       EXPECT_EQ(dlg.customDraws, 1);
                                       // 30 is the starting volume. A draw sent before data
                                       // exchange had placed the slider would have recorded
                                       // another position.
                                       EXPECT_EQ(dlg.lastDrawnVolume, 30);
                                   })
                                   .Slide(kVolume, 55)
                                   .Inspect([&](const ZnDialogView&) { EXPECT_EQ(dlg.lastDrawnVolume, 55); })
                                   .Click(IDCANCEL));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.volume, 30);  // cancel reads nothing back
}

TEST_F(DialogFramework, ActionsAUserCannotDoAreReported)
{
    user.SetActionDeadline(std::chrono::milliseconds(50));  // the hidden and disabled buttons stay so
    user.Expect(kFormTemplate, ZnDialogScript()
                                   .Click(kHidden)
                                   .Do([](CDialog& d) { d.GetDlgItem(kAgree)->EnableWindow(FALSE); })
                                   .Click(kAgree)
                                   .Click(4711)
                                   .Focus(kTitle)
                                   .FireTimer(3)
                                   .Click(IDCANCEL));
    FormDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.agree, 1);
    EXPECT_EQ(user.Problems().size(), 5u);
}

TEST_F(DialogFramework, EscDoesNothingWhileCancelIsDisabled)
{
    // Esc and the close box both act through the Cancel button, so disabling it blocks both. The
    // Inspect step shows that the dialog is still up, and only End(5) closes it.
    user.Expect(kFormTemplate, ZnDialogScript()
                                   .Do([](CDialog& d) { d.GetDlgItem(IDCANCEL)->EnableWindow(FALSE); })
                                   .Key(VK_ESCAPE)
                                   .Close()
                                   .Inspect([](const ZnDialogView& v) { EXPECT_EQ(v.caption, "Form"); })
                                   .End(5));
    FormDlg dlg;
    EXPECT_EQ(dlg.DoModal(), 5);
    // One beep for the refused Esc and one for the refused close box.
    EXPECT_EQ(user.Beeps().size(), 2u);
}

// Records which timers fire, in order, and stops one of them from inside its own handler.
class TimerDlg : public CDialog {
public:
    TimerDlg() : CDialog(kFormTemplate) {}
    std::vector<UINT_PTR> fired;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // 0 is used as an ordinary timer id. The periods do not decide the order in this test,
        // since the script fires the timers itself: 0 goes first although 9 has the shorter
        // period.
        SetTimer(0, 500);
        SetTimer(9, 100);
        return TRUE;
    }
    void OnTimer(UINT_PTR id) override
    {
        fired.push_back(id);
        // The count covers both timers. In the test below the second entry is 9, so it is the call
        // for timer 9 that kills timer 0.
        if (fired.size() == 2)
            KillTimer(0);
    }
};

TEST_F(DialogFramework, Timers)
{
    user.Expect(kFormTemplate, ZnDialogScript().FireTimer(0).FireTimer(9).FireTimer(0).FireTimer(9).Click(IDOK));
    TimerDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The first 0 and 9 are recorded, the second 0 finds its timer killed and is only reported,
    // and the last 9 still fires because its timer was left running.
    EXPECT_EQ(dlg.fired, (std::vector<UINT_PTR>{0, 9, 9}));
    ASSERT_EQ(user.Problems().size(), 1u);  // timer 0 was killed
    EXPECT_NE(user.Problems()[0].find("FireTimer(0)"), std::string::npos);
}

TEST_F(DialogFramework, NestedDialogsTakeTheirOwnScripts)
{
    // The click on kOpenInner runs the inner dialog to its end within that one step, so the next
    // Inspect sees the outer dialog after the inner one has closed.
    user.Expect(kFormTemplate, ZnDialogScript().Focus(kOpenInner).Click(kOpenInner).Inspect([](const ZnDialogView& v) {
        EXPECT_EQ(v.FocusedId(), kOpenInner);  // back where it was
    }).Click(IDOK));
    // Scripts are matched by template id, so this one waits until the inner dialog opens, although
    // it was queued after a script that is still playing.
    user.Expect(kNestedTemplate, ZnDialogScript()
                                     .Inspect([](const ZnDialogView& v) { EXPECT_EQ(v.Control(kName).text, "Ann"); })
                                     .TypeInto(kName, "Zoë")
                                     .Key(VK_RETURN));
    FormDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.innerResult, IDOK);
    // The name holds a letter outside ASCII, which has to come through typing and data exchange
    // unchanged.
    EXPECT_EQ(dlg.innerName, "Zoë");
    EXPECT_TRUE(user.Problems().empty());
    ASSERT_EQ(user.Closed().size(), 2u);
    // The inner dialog closes first and so comes first in the list, though it was opened last.
    EXPECT_EQ(user.Closed()[0].templateId, kNestedTemplate);
    EXPECT_EQ(user.Closed()[1].templateId, kFormTemplate);
}

// A message box needs no script, unlike a dialog, which fails without one. A script for it is
// found by its caption, as it has no template id to go by.
TEST_F(DialogFramework, MessageBoxes)
{
    // Without a script of its own a message box is answered with OK.
    EXPECT_EQ(AfxMessageBox("Space is used as the 'Fire' key", MB_OK, "Error"), IDOK);
    // With one, the script plays it.
    user.ExpectCaption("Careful", ZnDialogScript()
                                      .Inspect([](const ZnDialogView& v) {
                                          EXPECT_TRUE(v.Control(IDOK).shown);
                                          EXPECT_EQ(v.FocusedId(), IDOK);
                                      })
                                      .Key(VK_ESCAPE));
    // The box has only an OK button, so Esc answers IDOK.
    EXPECT_EQ(AfxMessageBox("Two\nlines", MB_ICONEXCLAMATION, "Careful"), IDOK);
    const auto boxes = user.MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // Boxes are recorded with or without a script. The pair holds the caption first and the text
    // second, the reverse of the order in the call.
    EXPECT_EQ(boxes[0], (std::pair<std::string, std::string>{"Error", "Space is used as the 'Fire' key"}));
    EXPECT_EQ(boxes[1].second, "Two\nlines");
    EXPECT_TRUE(user.Problems().empty());
}

TEST_F(DialogFramework, GeometryInPixels)
{
    // Filled in by the Do step while the dialog is open and compared after it has closed, when the
    // window can no longer be asked.
    RECT client, window, okScreen, ok;
    user.Expect(kFormTemplate, ZnDialogScript()
                                   .Do([&](CDialog& d) {
                                       d.GetClientRect(&client);
                                       d.GetWindowRect(&window);
                                       d.GetDlgItem(IDOK)->GetWindowRect(&okScreen);
                                       // ScreenToClient changes the rectangle in place, so the
                                       // screen position is kept in okScreen for the last check.
                                       ok = okScreen;
                                       d.ScreenToClient(&ok);
                                       // shorten the dialog by 20 pixels at the bottom
                                       d.SetWindowPos(nullptr, 0, 0, window.right - window.left,
                                                      window.bottom - window.top - 20, SWP_NOMOVE | SWP_NOZORDER);
                                       // MoveWindow takes client coordinates, hence `ok` and not
                                       // okScreen.
                                       d.GetDlgItem(IDOK)->MoveWindow(ok.left, ok.top - 20, 75, ok.bottom - ok.top);
                                   })
                                   .Inspect([&](const ZnDialogView& v) {
                                       // The caption and frame keep their size, so the 20 pixels
                                       // taken from the window all come off the client area.
                                       EXPECT_EQ(v.clientRect.bottom, client.bottom - 20);
                                       EXPECT_EQ(v.Control(IDOK).rect.top, ok.top - 20);
                                       EXPECT_EQ(v.Control(IDOK).rect.right - v.Control(IDOK).rect.left, 75);
                                   })
                                   .Click(IDOK));
    FormDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // 186 x 120 dialog units in 8-point "MS Sans Serif" (6 x 13 base units).
    EXPECT_EQ(client.right, 279);
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height: 186 * 6 / 4 = 279 and 120 * 13 / 8 = 195.
    EXPECT_EQ(client.bottom, 195);
    EXPECT_EQ(window.right - window.left, 279 + 2 * kDialogFrame);
    // The frame counts twice in the width but once in the height, where the caption stands at the
    // top.
    EXPECT_EQ(window.bottom - window.top, 195 + kDialogCaption + kDialogFrame);
    // OK at 75, 100, 50 x 14 units.
    EXPECT_EQ(ok.left, 113);  // 112.5 rounds up
    EXPECT_EQ(ok.top, 163);   // 162.5 rounds up
    // Each edge is converted and rounded by itself: (75 + 50) * 6 / 4 = 187.5 becomes 188. The
    // width is then 188 - 113 = 75.
    EXPECT_EQ(ok.right, 188);
    EXPECT_EQ(ok.bottom, 185);  // 185.25
    // The client area begins one frame width inside the window's left edge.
    EXPECT_EQ(okScreen.left, window.left + kDialogFrame + ok.left);
}

TEST_F(DialogFramework, ListAndComboOperations)
{
    // The calls need live controls, so they run in a Do step, and Cancel then closes the dialog
    // without reading the changed lists back.
    user.Expect(kFormTemplate, ZnDialogScript()
                                   .Do([](CDialog& d) {
                                       auto* list = static_cast<CListBox*>(d.GetDlgItem(kList));
                                       EXPECT_EQ(list->AddString("a"), 0);
                                       EXPECT_EQ(list->AddString("c"), 1);
                                       // Inserting at 1 pushes "c" from 1 to 2, which is the entry
                                       // selected next.
                                       EXPECT_EQ(list->InsertString(1, "b"), 1);
                                       EXPECT_EQ(list->SetCurSel(2), 2);
                                       // DeleteString returns how many entries are left, not the
                                       // index removed.
                                       EXPECT_EQ(list->DeleteString(0), 2);
                                       EXPECT_EQ(list->GetCurSel(), 1);  // "c" moved up
                                       // An index past the end is refused and also clears the
                                       // selection, so the next GetCurSel gives -1 and not the old
                                       // 1.
                                       EXPECT_EQ(list->SetCurSel(5), LB_ERR);
                                       EXPECT_EQ(list->GetCurSel(), -1);
                                       CString text;
                                       // GetText returns the length of the text, here 1 for "c",
                                       // which happens to equal the index asked for.
                                       EXPECT_EQ(list->GetText(1, text), 1);
                                       EXPECT_EQ(text, "c");
                                       auto* combo = static_cast<CComboBox*>(d.GetDlgItem(kColour));
                                       // Emptying the box drops the selection too, and asking for
                                       // text 0 is then an error, not an empty string.
                                       combo->ResetContent();
                                       EXPECT_EQ(combo->GetCount(), 0);
                                       EXPECT_EQ(combo->GetCurSel(), CB_ERR);
                                       EXPECT_EQ(combo->GetLBText(0, text), CB_ERR);
                                   })
                                   .Click(IDCANCEL));
    FormDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DialogFramework, WaitCursorAndBeeps)
{
    {
        CWaitCursor wait;
        CWaitCursor nested;
    }
    MessageBeep(48);
    // The second cursor opened while the first was still up, so the two count as one wait.
    EXPECT_EQ(user.WaitCursors(), 1);
    EXPECT_EQ(user.Beeps(), std::vector<UINT>{48});
}

// The wait cursor shows over the dialogs that are up while the program is
// busy; a dialog shown meanwhile has the arrow, as has the one beneath it
// once the player is back, until the wait ends.
TEST_F(DialogFramework, AShownDialogHasTheArrowWhateverWaitCursorOpenedIt)
{
    // Kept outside the script because the wait starts in one step and ends in a later one.
    std::unique_ptr<CWaitCursor> busy;
    std::vector<bool> waiting;
    auto note = [&](const ZnDialogView& v) { waiting.push_back(v.waitCursor); };
    user.Expect(kFormTemplate, ZnDialogScript()
                                   .Inspect(note)
                                   .Do([&](CDialog&) { busy = std::make_unique<CWaitCursor>(); })
                                   .Inspect(note)
                                   .Click(kOpenInner)
                                   .Inspect(note)
                                   .Do([&](CDialog&) { busy.reset(); })
                                   .Inspect(note)
                                   .Click(IDCANCEL));
    // Clicked open while `busy` is still held, so its note shows whether a new dialog takes over
    // the wait cursor.
    user.Expect(kNestedTemplate, ZnDialogScript().Inspect(note).Click(IDOK));
    FormDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // In order: before the wait, during it, in the inner dialog, back in the outer one with `busy`
    // still held, and after it has ended.
    EXPECT_EQ(waiting, (std::vector<bool>{false, true, false, false, false}));
    EXPECT_TRUE(user.Problems().empty());
}

TEST_F(DialogFramework, KeyboardNavigation)
{
    std::vector<int> focus;
    auto note = [&](const ZnDialogView& v) { focus.push_back(v.FocusedId()); };
    user.Expect(kFormTemplate, ZnDialogScript()
                                   .Inspect(note)  // the edit box
                                   .Key(VK_TAB)
                                   .Inspect(note)  // the check box
                                   .Key(VK_SPACE)  // toggles it
                                   .Key(VK_TAB, ZN_SHIFT)
                                   .Inspect(note)  // back to the edit box
                                   .Key(VK_TAB, ZN_SHIFT)
                                   .Inspect(note)  // wraps round past the hidden button and the text
                                   .Click(IDOK));
    FormDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Shift+Tab from the first control goes round to the end of the order, where Cancel is the
    // last control that can take the focus.
    EXPECT_EQ(focus, (std::vector<int>{kName, kAgree, kName, IDCANCEL}));
    // Space cleared the check box, which was on at the start, and OK read it back.
    EXPECT_EQ(dlg.agree, 0);
}

// Tab and Shift+Tab walk the controls in template order; Alt with a
// mnemonic clicks its button (a disabled one not) or moves past its label;
// the letter alone does so too, except in an edit box, which takes it.
TEST_F(DialogFramework, MnemonicsAndTabOrder)
{
    // Each key tests one rule. The plain A clicks its button because the focus is on a button,
    // while the plain S comes after Alt+N has moved into the edit box and is typed there. Alt+D
    // belongs to a disabled button and does nothing.
    user.Expect(kMnemonicTemplate, ZnDialogScript()
                                       .Key(VK_TAB)
                                       .Key(VK_TAB)
                                       .Key(VK_TAB, ZN_SHIFT)
                                       .Key('E', ZN_ALT)
                                       .Key('A')
                                       .Key('N', ZN_ALT)
                                       .Key('S')
                                       .Key('D', ZN_ALT)
                                       .Key('S', ZN_ALT)
                                       .Key(VK_RETURN));
    MnemonicDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(user.Problems().empty()) << user.Problems().front();
    // The first entry is the focus at the start and the others follow the keys. S, Alt+D and Enter
    // add none, as they leave the focus where it is.
    EXPECT_EQ(dlg.focused, (std::vector<int>{kName, kSound, kAssign, kSound, kRestore, kAssign, kName, kSound}));
    // Alt+N is missing because a label only passes the focus on. IDOK comes from the final Enter,
    // which reaches the default button from kSound.
    EXPECT_EQ(dlg.clicked, (std::vector<int>{kRestore, kAssign, kSound, IDOK}));
    // The key was sent without Shift, so the letter arrives in lower case.
    EXPECT_EQ(dlg.name, "s");
    EXPECT_EQ(dlg.sound, 1);
}

// A global, because the opener is installed as a plain function and cannot capture a local of the
// test.
std::vector<std::string> g_opened;

bool RecordOpened(const char* address)
{
    g_opened.push_back(address);
    // The result is handed on: OpenURL reports success to its caller when the opener returns true.
    return true;
}

class LinkDlg : public CDialog {
public:
    LinkDlg() : CDialog(kFormTemplate) {}
    CHyperLink link;
    BOOL opened = FALSE;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kTitle, link); }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The text is emptied before the address is set, and the test then expects the address
        // itself as the visible text.
        link.SetWindowText("");
        link.SetURL("https://games.example.org/");
        return TRUE;
    }
};

TEST_F(DialogFramework, HyperLinkShowsAndOpensItsAddress)
{
    LinkDlg dlg;
    // Takes the opener away for the first part of the test and keeps the previous one, which is
    // put back after DoModal so that later tests find it unchanged.
    ZnUrlOpener before = AfxSetUrlOpener(nullptr);
    user.Expect(kFormTemplate, ZnDialogScript()
                                   .Inspect([](const ZnDialogView& v) {
                                       EXPECT_EQ(v.Control(kTitle).text, "https://games.example.org/");
                                   })
                                   .Do([&](CDialog&) {
                                       // Fails without recording anything, so this attempt is not
                                       // among the two addresses counted at the end.
                                       EXPECT_FALSE(dlg.link.OpenURL());  // nobody to open it
                                       AfxSetUrlOpener(&RecordOpened);
                                   })
                                   .Click(kTitle)
                                   .Do([&](CDialog&) { dlg.opened = dlg.link.OpenURL(); })
                                   .Click(IDOK));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    AfxSetUrlOpener(before);
    EXPECT_TRUE(dlg.opened);
    // The click opened it once, OpenURL once more.
    EXPECT_EQ(g_opened, (std::vector<std::string>{"https://games.example.org/", "https://games.example.org/"}));
    EXPECT_TRUE(user.Problems().empty());
}

}  // namespace
