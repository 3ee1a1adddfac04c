// The keyboard in dialogs on the headless back end: what each key does to
// lists, drop-downs, sliders, radio groups and edit boxes, Tab and the
// mnemonics in unusual focus states, each pinned to exact values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/Controls.h"
#include "platform/dialogs/ControlKeys.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/ModuleState.h"
#include "platform/dialogs/headless/HeadlessDriver.h"
#include "tests/platform/dialogs/TestDialogs.h"

namespace {

// Plays keys into dialogs on the headless back end and compares the state they leave with exact
// values. Two templates are registered here: one holds a list, a drop-down, a slider, radio groups
// and an edit box, the other holds buttons and a label for the mnemonics. KeysDlg fills the
// controls and records the messages it hears. The fixture's Run joins a set-up script and a list
// of keys, queues the result with the driver, runs the dialog and returns the view taken before it
// closes. Scripts must be queued before DoModal, which returns only once the dialog has ended.
constexpr unsigned kKeysTemplate = 9004, kTwinsTemplate = 9005;
// Ids 200 to 209 belong to the keys template, 210 to 214 to the twins template.
constexpr int kKList = 200, kKCombo = 201, kKSlider = 202, kOne = 203, kTwo = 204, kThree = 205, kWest = 206,
              kEast = 207, kKCheck = 208, kKEdit = 209, kGo = 210, kGet = 211, kLabel = 212, kAfterLabel = 213,
              kLast = 214;

// The order of the entries matters, as Tab and the arrow keys follow it. CS_GROUP starts a group
// that runs to the next CS_GROUP: One, Two, Three, then West, East, which the check box's own
// CS_GROUP closes. The heights of the list (40) and the drop-down (60) set the page sizes the
// tests expect.
const DialogTemplate kKeys = {
    kKeysTemplate, "Keys", 200, 140, "MS Sans Serif", 8, DS_CAPTION | DS_SYSMENU | DS_MODALFRAME,
    {
        {kKList, DlgControlKind::ListBox, "", 7, 7, 80, 40, 0, 0},
        {kKCombo, DlgControlKind::ComboBox, "", 90, 7, 80, 60, CS_VSCROLL, 0},
        {kKSlider, DlgControlKind::Slider, "", 7, 50, 100, 15, 0, 0},
        {kOne, DlgControlKind::RadioButton, "One", 7, 70, 40, 10, CS_GROUP, 0},
        {kTwo, DlgControlKind::RadioButton, "Two", 50, 70, 40, 10, CS_NOTABSTOP, 0},
        {kThree, DlgControlKind::RadioButton, "Three", 93, 70, 40, 10, CS_NOTABSTOP, 0},
        {kWest, DlgControlKind::RadioButton, "West", 7, 84, 40, 10, CS_GROUP, 0},
        {kEast, DlgControlKind::RadioButton, "East", 50, 84, 40, 10, CS_NOTABSTOP, 0},
        {kKCheck, DlgControlKind::CheckBox, "Check", 7, 98, 60, 10, CS_GROUP, 0},
        {kKEdit, DlgControlKind::Edit, "", 70, 98, 100, 14, CS_BORDER | CS_AUTOHSCROLL, 0},
        {IDOK, DlgControlKind::DefPushButton, "OK", 7, 120, 50, 14, 0, 0},
        {IDCANCEL, DlgControlKind::PushButton, "Cancel", 60, 120, 50, 14, 0, 0},
    }};

// Two buttons with one mnemonic letter, a label before a control that may
// be disabled, and a last button.
const DialogTemplate kTwins = {
    kTwinsTemplate, "Twins", 140, 80, "MS Sans Serif", 8, DS_CAPTION | DS_SYSMENU | DS_MODALFRAME,
    {
        {kGo, DlgControlKind::PushButton, "&Go", 7, 7, 50, 14, 0, 0},
        {kGet, DlgControlKind::PushButton, "&Get", 60, 7, 50, 14, 0, 0},
        {kLabel, DlgControlKind::Text, "&Label", 7, 25, 40, 8, 0, 0},
        {kAfterLabel, DlgControlKind::Edit, "", 50, 25, 60, 14, 0, 0},
        {kLast, DlgControlKind::PushButton, "&Last", 7, 45, 50, 14, 0, 0},
        {IDCANCEL, DlgControlKind::PushButton, "Cancel", 60, 45, 50, 14, 0, 0},
    }};

// This must stay below both templates: objects at namespace scope in one source file are
// initialised in the order of their definitions.
ZnResourceRegistration registerKeyTemplates({&kKeys, &kTwins});

// Each entry starts with a different letter, A to J, so a letter key can match only one: 'G' gives
// index 6. The last index is 9.
const char* const kEntries[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo",
                                "Foxtrot", "Golf", "Hotel", "India", "Juliet"};

// Notes what the dialog hears: slider notifications, custom draws, selection
// changes and clicks.
class KeysDlg : public CDialog {
public:
    // Only the keys template has the list, drop-down and slider that OnInitDialog fills; for the
    // twins template `m_filled` is false and that step is skipped.
    explicit KeysDlg(unsigned tpl = kKeysTemplate) : CDialog(tpl), m_filled(tpl == kKeysTemplate) {}
    // The codes are kept in the order they arrive, so a test can check that the end of a move
    // follows the move itself.
    std::vector<int> scrolls;  // WM_HSCROLL codes
    int draws = 0;
    int selChanges = 0;
    // Ids of the controls that reported BN_CLICKED, in order, without Cancel.
    std::vector<int> clicked;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (!m_filled)
            return TRUE;
        auto* list = static_cast<CListBox*>(GetDlgItem(kKList));
        auto* combo = static_cast<CComboBox*>(GetDlgItem(kKCombo));
        for (const char* e : kEntries) {
            list->AddString(e);
            combo->AddString(e);
        }
        // Position 70 with a page of 10 leaves room both ways: a page key gives 60 or 80, a line
        // key 69 or 71, with no clamping at the ends.
        auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(kKSlider));
        slider->SetRange(0, 100);
        slider->SetPageSize(10);
        slider->SetPos(70);
        // Two, not the first button of its group, is checked, so that Tab entering at the checked
        // button differs from Tab entering at the first.
        static_cast<CButton*>(GetDlgItem(kTwo))->SetCheck(BST_CHECKED);
        return TRUE;
    }
    // Records messages before the base class handles them, and passes every one on, so that
    // watching does not change how the dialog behaves.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_HSCROLL)
            scrolls.push_back(LOWORD(wParam));
        // lParam is a pointer to an NMHDR only for WM_NOTIFY, so the message must be tested before
        // the cast is followed.
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == NM_CUSTOMDRAW)
            ++draws;
        // LBN_SELCHANGE and CBN_SELCHANGE have the same value, so one comparison covers the list
        // and the drop-down. The id test keeps out other controls whose notifications happen to
        // share that number.
        if (message == WM_COMMAND && (HIWORD(wParam) == LBN_SELCHANGE) &&
            (LOWORD(wParam) == kKList || LOWORD(wParam) == kKCombo))
            ++selChanges;
        // Cancel is left out so that closing the dialog does not add to the clicks a test
        // compares.
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != IDCANCEL)
            clicked.push_back(LOWORD(wParam));
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    bool m_filled;
};

// One key press. The modifiers default to none, so {VK_DOWN} is the plain key and {VK_DOWN,
// ZN_ALT} is Alt+Down.
struct Key {
    int vk;
    unsigned modifiers = 0;
};

// Gives each test the driver in a reset state. The driver is reached through Get() and keeps its
// queued scripts and problems from one dialog to the next, which is why tests that loop over cases
// reset it again for each one.
class ControlKeys : public ::testing::Test {
protected:
    void SetUp() override { user.Reset(); }
    // A script still waiting here means that a dialog the test planned for never opened.
    void TearDown() override { EXPECT_EQ(user.Waiting(), 0u); }

    // Runs the keys dialog: `before` (focus and set-up), the keys, then a
    // look at the dialog.
    ZnDialogView Run(ZnDialogScript before, const std::vector<Key>& keys, KeysDlg& dlg,
                     unsigned tpl = kKeysTemplate)
    {
        ZnDialogView seen;
        // `before` is passed by value, so the keys are added to a copy and the caller's script
        // stays as it was.
        for (const Key& k : keys)
            before.Key(k.vk, k.modifiers);
        // The view is copied while the dialog is still up, because End closes it. That is why a
        // `result` of -1 in the view means no key had ended the dialog.
        before.Inspect([&](const ZnDialogView& v) { seen = v; }).End(IDCANCEL);
        user.Expect(tpl, before);
        dlg.DoModal();
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(user.Problems().empty()) << user.Problems().front();
        return seen;
    }

    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
};

TEST_F(ControlKeys, NavigationKeysChooseInListsAndDropDowns)
{
    // The list shows four rows (40 units high): a page is three entries.
    const struct {
        const char* what;
        int id;
        std::vector<Key> keys;
        // Index of the chosen entry, counted from 0, or -1 for none. A page is one less than the
        // visible rows: from none, PgDn in the four-row list goes to 2 and then to 5. In the open
        // drop-down of seven rows, Down gives 0 and PgDn then gives 6.
        int selection;
        // Counts changes, not keys: End then Down is 1, as the second key moves nothing, and 'E'
        // twice is 1, as the search comes round to the same entry. Esc in the open list counts
        // too: two Downs and the return to -1 make 3.
        int selChanges;
    } cases[] = {
        {"Down from none", kKList, {{VK_DOWN}}, 0, 1},
        {"Down Down", kKList, {{VK_DOWN}, {VK_DOWN}}, 1, 2},
        {"End", kKList, {{VK_END}}, 9, 1},
        {"End Up", kKList, {{VK_END}, {VK_UP}}, 8, 2},
        {"Down at the end stays", kKList, {{VK_END}, {VK_DOWN}}, 9, 1},
        {"Home", kKList, {{VK_END}, {VK_HOME}}, 0, 2},
        {"PgDn from none", kKList, {{VK_NEXT}}, 2, 1},
        {"PgDn PgDn", kKList, {{VK_NEXT}, {VK_NEXT}}, 5, 2},
        {"PgUp at the top", kKList, {{VK_NEXT}, {VK_PRIOR}, {VK_PRIOR}}, 0, 2},
        {"Space chooses the first", kKList, {{VK_SPACE}}, 0, 1},
        {"a letter chooses the entry it starts", kKList, {{'G'}}, 6, 1},
        {"the letter again: the next such entry", kKList, {{'E'}, {'E'}}, 4, 1},
        {"drop-down closed: Down", kKCombo, {{VK_DOWN}, {VK_DOWN}}, 1, 2},
        {"drop-down closed: Right, Left", kKCombo, {{VK_RIGHT}, {VK_RIGHT}, {VK_LEFT}}, 0, 3},
        {"drop-down: End", kKCombo, {{VK_END}}, 9, 1},
        {"drop-down open: Down, Enter", kKCombo, {{VK_F4}, {VK_DOWN}, {VK_DOWN}, {VK_RETURN}}, 1, 2},
        // The open list is as high as the template says (60 units: seven
        // rows of the ten), whatever the number of entries: a page is six.
        {"drop-down open: PgDn", kKCombo, {{VK_F4}, {VK_DOWN}, {VK_NEXT}, {VK_RETURN}}, 6, 2},
        {"drop-down open: Esc takes back", kKCombo, {{VK_DOWN, ZN_ALT}, {VK_DOWN}, {VK_DOWN}, {VK_ESCAPE}}, -1, 3},
    };
    for (const auto& c : cases) {
        user.Reset();
        // A new dialog for each case starts with its counters at zero and nothing chosen in the
        // list or drop-down.
        KeysDlg dlg;
        const ZnDialogView v = Run(ZnDialogScript().Focus(c.id), c.keys, dlg);
        EXPECT_EQ(v.Control(c.id).selection, c.selection) << c.what;
        EXPECT_EQ(dlg.selChanges, c.selChanges) << c.what;
        // Holds for the cases that open the list as well, since they end with Enter or Esc.
        EXPECT_FALSE(v.Control(c.id).droppedDown) << c.what;
        EXPECT_EQ(v.FocusedId(), c.id) << c.what;
    }
}

TEST_F(ControlKeys, DropDownOpensWithAltDownF4AndSpaceAndEnterOrEscDoNotEndTheDialogMeanwhile)
{
    const struct {
        const char* what;
        std::vector<Key> keys;
        // Whether the list is open after the last key. Alt+Down followed by Alt+Up, or F4 pressed
        // twice, leaves it closed again.
        bool open;
    } cases[] = {
        {"F4", {{VK_F4}}, true},
        {"F4 twice", {{VK_F4}, {VK_F4}}, false},
        {"Alt+Down", {{VK_DOWN, ZN_ALT}}, true},
        {"Alt+Down, Alt+Up", {{VK_DOWN, ZN_ALT}, {VK_UP, ZN_ALT}}, false},
        {"Space", {{VK_SPACE}}, true},
        {"Enter closes the list only", {{VK_F4}, {VK_RETURN}}, false},
        {"Esc closes the list only", {{VK_F4}, {VK_ESCAPE}}, false},
        {"Tab closes it", {{VK_F4}, {VK_TAB}}, false},
    };
    for (const auto& c : cases) {
        user.Reset();
        KeysDlg dlg;
        const ZnDialogView v = Run(ZnDialogScript().Focus(kKCombo), c.keys, dlg);
        EXPECT_EQ(v.Control(kKCombo).droppedDown, c.open) << c.what;
        // Enter and Esc would normally end the dialog through OK and Cancel; while the list is
        // open they must be used up by closing it.
        EXPECT_EQ(v.result, -1) << c.what << ": the dialog ended";
    }
}

TEST_F(ControlKeys, SliderKeysMoveAndNotifyAsADragDoes)
{
    const struct {
        Key key;
        // The position after one key, starting from 70.
        int position;
        int code;
    } cases[] = {
        {{VK_LEFT}, 69, TB_LINEUP},   {{VK_UP}, 69, TB_LINEUP},     {{VK_RIGHT}, 71, TB_LINEDOWN},
        {{VK_DOWN}, 71, TB_LINEDOWN}, {{VK_PRIOR}, 60, TB_PAGEUP},  {{VK_NEXT}, 80, TB_PAGEDOWN},
        {{VK_HOME}, 0, TB_TOP},       {{VK_END}, 100, TB_BOTTOM},
    };
    for (const auto& c : cases) {
        user.Reset();
        KeysDlg dlg;
        const ZnDialogView v = Run(ZnDialogScript().Focus(kKSlider), {c.key}, dlg);
        EXPECT_EQ(v.Control(kKSlider).sliderPos, c.position) << c.key.vk;
        // One key sends exactly two WM_HSCROLL messages: its own code, then TB_ENDTRACK, as when a
        // drag is let go.
        EXPECT_EQ(dlg.scrolls, (std::vector<int>{c.code, TB_ENDTRACK})) << c.key.vk;
        EXPECT_EQ(dlg.draws, 2) << c.key.vk;  // the first drawing, then the move
    }
    // At the ends the keys stay within the range.
    KeysDlg dlg;
    // End goes to 100, the top of the range; PgDn and Right would then reach 110 and 101 if they
    // were not held back.
    EXPECT_EQ(Run(ZnDialogScript().Focus(kKSlider), {{VK_END}, {VK_NEXT}, {VK_RIGHT}}, dlg).Control(kKSlider).sliderPos,
              100);
}

TEST_F(ControlKeys, TrackClicksPageTowardTheClickNeverPastIt)
{
    const struct {
        // The place clicked, as a value on the slider's scale. From 70, a click at 95 moves a full
        // page to 80. A click at 74 stops at 74, since a full page would pass it, yet the code
        // sent is still TB_PAGEDOWN.
        int clicked;
        int position;
        int code;
    } cases[] = {{23, 60, TB_PAGEUP}, {95, 80, TB_PAGEDOWN}, {74, 74, TB_PAGEDOWN}, {65, 65, TB_PAGEUP}};
    for (const auto& c : cases) {
        user.Reset();
        KeysDlg dlg;
        ZnDialogView v;
        user.Expect(kKeysTemplate, ZnDialogScript()
                                       .ClickTrack(kKSlider, c.clicked)
                                       .Inspect([&](const ZnDialogView& seen) { v = seen; })
                                       .End(IDCANCEL));
        dlg.DoModal();
        EXPECT_EQ(v.Control(kKSlider).sliderPos, c.position) << c.clicked;
        // The script never focuses the slider itself, so the focus must come from the click on the
        // track.
        EXPECT_EQ(v.FocusedId(), kKSlider);
        EXPECT_EQ(dlg.scrolls, (std::vector<int>{c.code, TB_ENDTRACK})) << c.clicked;
    }
}

TEST_F(ControlKeys, ArrowsMoveAndCheckWithinARadioGroupAndTabEntersItAtTheCheckedButton)
{
    const struct {
        const char* what;
        int from;
        std::vector<Key> keys;
        // Arrows stay within the group and wrap: from Two, Down goes to Three and then to One. Tab
        // treats a group as one stop: from the slider it reaches Two, and the next Tab reaches
        // West, the first of a group with none checked.
        int focus;
        // One flag per button. An arrow moves the check along with the focus, but only within its
        // own group: Right from West checks East and leaves Two checked. Tab moves the focus
        // alone.
        std::vector<int> checked;  // One, Two, Three, West, East
    } cases[] = {
        {"Right", kTwo, {{VK_RIGHT}}, kThree, {0, 0, 1, 0, 0}},
        {"Down wraps round", kTwo, {{VK_DOWN}, {VK_DOWN}}, kOne, {1, 0, 0, 0, 0}},
        {"Left", kTwo, {{VK_LEFT}}, kOne, {1, 0, 0, 0, 0}},
        {"Up wraps round", kOne, {{VK_UP}}, kThree, {0, 0, 1, 0, 0}},
        {"the next group is apart", kWest, {{VK_RIGHT}}, kEast, {0, 1, 0, 0, 1}},
        {"Tab enters at the checked button", kKSlider, {{VK_TAB}}, kTwo, {0, 1, 0, 0, 0}},
        {"Tab leaves the group", kKSlider, {{VK_TAB}, {VK_TAB}}, kWest, {0, 1, 0, 0, 0}},
        {"Shift+Tab from the group", kTwo, {{VK_TAB, ZN_SHIFT}}, kKSlider, {0, 1, 0, 0, 0}},
        {"Shift+Tab into a group", kKCheck, {{VK_TAB, ZN_SHIFT}, {VK_TAB, ZN_SHIFT}}, kTwo, {0, 1, 0, 0, 0}},
        {"a group with none checked: its first", kTwo, {{VK_TAB}}, kWest, {0, 1, 0, 0, 0}},
        {"Space checks", kWest, {{VK_SPACE}}, kWest, {0, 1, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        user.Reset();
        KeysDlg dlg;
        const ZnDialogView v = Run(ZnDialogScript().Focus(c.from), c.keys, dlg);
        EXPECT_EQ(v.FocusedId(), c.focus) << c.what;
        std::vector<int> checked;
        for (int id : {kOne, kTwo, kThree, kWest, kEast})
            checked.push_back(v.Control(id).check);
        EXPECT_EQ(checked, c.checked) << c.what;
    }
    // A disabled button is passed over.
    KeysDlg dlg;
    // With Three disabled, Right from Two skips it and wraps round to One.
    const ZnDialogView v = Run(ZnDialogScript()
                                   .Do([](CDialog& d) { d.GetDlgItem(kThree)->EnableWindow(FALSE); })
                                   .Focus(kTwo),
                               {{VK_RIGHT}}, dlg);
    EXPECT_EQ(v.FocusedId(), kOne);
    // Only the button the arrow lands on reports a click; the one that loses its check does not.
    EXPECT_EQ(dlg.clicked, std::vector<int>{kOne});
}

TEST_F(ControlKeys, AltF4AndEscCloseAsTheCloseBox)
{
    for (const Key k : {Key{VK_F4, ZN_ALT}, Key{VK_ESCAPE}}) {
        user.Reset();
        // This script has no End or Click step, so the dialog can finish only through the key
        // itself. The edit box has the focus, which shows that it does not keep either key to
        // itself.
        user.Expect(kKeysTemplate, ZnDialogScript().Focus(kKEdit).Key(k.vk, k.modifiers));
        KeysDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << k.vk;
        EXPECT_TRUE(user.Problems().empty());
    }
}

// A focused button that is disabled gives up the focus: Enter then presses
// the default button (as after "&Assign" in the keyboard dialog).
TEST_F(ControlKeys, EnterAfterTheFocusedButtonWasDisabledPressesTheDefaultButton)
{
    // FocusedId is -1 when no control has the focus. The Inspect step pins that down before Enter
    // is pressed, so the IDOK below cannot come from the button that was disabled.
    user.Expect(kFormTemplate, ZnDialogScript()
                                   .Focus(kOpenInner)
                                   .Do([](CDialog& d) { d.GetDlgItem(kOpenInner)->EnableWindow(FALSE); })
                                   .Inspect([](const ZnDialogView& v) { EXPECT_EQ(v.FocusedId(), -1); })
                                   .Key(VK_RETURN));
    FormDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(user.Problems().empty()) << user.Problems().front();
}

// A dialog that ends with no focus anywhere (its focused button was
// disabled) gives it back to where it was in the dialog beneath.
TEST_F(ControlKeys, TheFocusGoesBackBeneathAlsoWhenNoneHadIt)
{
    int focusAfter = 0;
    // Space on the button opens the inner dialog, which takes the script queued for its own
    // template below. The Inspect step here sees the form after that dialog has closed.
    user.Expect(kFormTemplate, ZnDialogScript()
                                   .Focus(kOpenInner)
                                   .Key(VK_SPACE)
                                   .Inspect([&](const ZnDialogView& v) { focusAfter = v.FocusedId(); })
                                   .Click(IDCANCEL));
    // Disabling OK while it has the focus leaves the inner dialog with no focus at all, and Esc
    // then closes it in that state.
    user.Expect(kNestedTemplate, ZnDialogScript()
                                     .Focus(IDOK)
                                     .Do([](CDialog& d) { d.GetDlgItem(IDOK)->EnableWindow(FALSE); })
                                     .Key(VK_ESCAPE));
    FormDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(focusAfter, kOpenInner);
    EXPECT_TRUE(user.Problems().empty()) << user.Problems().front();
}

// Edit boxes take text in any script, a character at a time.
TEST_F(ControlKeys, EditBoxesTypeSelectCopyAndPasteCharacters)
{
    const struct {
        const char* what;
        std::string start;
        // Adds the case's own steps to the script, after the text has been set and the edit box
        // focused.
        std::function<void(ZnDialogScript&)> act;
        std::string text;
        // Offsets in bytes of UTF-8, not in characters; equal values mean a bare caret. "Zoë" is 4
        // bytes long, so Ctrl+A gives 0 to 4, and Shift+Left twice from the end gives 1 to 4,
        // stepping over the two-byte ë at once.
        size_t selStart, selEnd;
    } cases[] = {
        {"any script", "", [](ZnDialogScript& s) { s.Type("Zoë Ωmega 日本 😀"); }, "Zoë Ωmega 日本 😀", 23, 23},
        {"bytes that are no UTF-8 type as Windows-1252", "", [](ZnDialogScript& s) { s.Type("Zo\xEB \x80"); },
         "Zoë €", 8, 8},
        {"Backspace takes one character", "日本", [](ZnDialogScript& s) { s.Key(VK_BACK); }, "日", 3, 3},
        {"Left steps over a character", "Zoë", [](ZnDialogScript& s) { s.Key(VK_LEFT).Type("-"); }, "Zo-ë", 3, 3},
        {"Shift+Left selects", "Zoë", [](ZnDialogScript& s) { s.Key(VK_LEFT, ZN_SHIFT).Key(VK_LEFT, ZN_SHIFT); },
         "Zoë", 1, 4},
        {"typing replaces the selection", "Zoë",
         [](ZnDialogScript& s) { s.Key(VK_HOME, ZN_SHIFT).Type("Ω"); }, "Ω", 2, 2},
        {"Left ends a selection at its start", "Zoë",
         [](ZnDialogScript& s) { s.Key(VK_LEFT, ZN_SHIFT).Key(VK_LEFT); }, "Zoë", 2, 2},
        {"Ctrl+A selects all", "Zoë", [](ZnDialogScript& s) { s.Key(VK_HOME).Key('A', ZN_CTRL); }, "Zoë", 0, 4},
        {"Ctrl+C, Ctrl+V", "Zoë",
         [](ZnDialogScript& s) { s.Key('A', ZN_CTRL).Key('C', ZN_CTRL).Key(VK_END).Key('V', ZN_CTRL); }, "ZoëZoë",
         8, 8},
        {"Ctrl+X cuts, Shift+Insert pastes", "日本",
         [](ZnDialogScript& s) {
             // Cuts 本, moves to the start and pastes it before 日. The caret ends after the pasted
             // character, at byte 3.
             s.Key(VK_LEFT, ZN_SHIFT).Key('X', ZN_CTRL).Key(VK_HOME).Key(VK_INSERT, ZN_SHIFT);
         },
         "本日", 3, 3},
        {"Shift+Delete cuts, Ctrl+Insert copies", "ab",
         [](ZnDialogScript& s) {
             // "b" is copied first and then cut, which leaves "a"; two pastes make "abb".
             s.Key(VK_LEFT, ZN_SHIFT).Key(VK_INSERT, ZN_CTRL).Key(VK_DELETE, ZN_SHIFT).Key('V', ZN_CTRL).Key('V', ZN_CTRL);
         },
         "abb", 3, 3},
        {"Delete takes the selection", "Ωmega",
         [](ZnDialogScript& s) { s.Key(VK_HOME).Key(VK_RIGHT, ZN_SHIFT).Key(VK_DELETE); }, "mega", 0, 0},
    };
    for (const auto& c : cases) {
        user.Reset();
        KeysDlg dlg;
        ZnDialogScript script;
        // The cases count on the caret standing behind the last character after Focus: Backspace
        // on 日本 must leave 日.
        script.Do([&](CDialog& d) { d.GetDlgItem(kKEdit)->SetWindowText(c.start.c_str()); }).Focus(kKEdit);
        c.act(script);
        // No keys are passed, as the script already holds them; Run only adds the final look and
        // the closing.
        const ZnControlView e = Run(script, {}, dlg).Control(kKEdit);
        EXPECT_EQ(e.text, c.text) << c.what;
        EXPECT_EQ(e.selectionStart, c.selStart) << c.what;
        EXPECT_EQ(e.selectionEnd, c.selEnd) << c.what;
    }
}

TEST_F(ControlKeys, TheLimitCountsCharactersTypedAndPasted)
{
    // FormDlg's name takes 10 characters.
    ZnDialogView typed, pasted;
    // Twelve characters are typed and ten stay. Ctrl+A and Ctrl+C copy those ten, Left drops the
    // selection and puts the caret at the start, and three Deletes leave seven, so the paste has
    // room for three.
    user.Expect(kFormTemplate, ZnDialogScript()
                                   .TypeInto(kName, "ΩΩΩΩΩΩΩΩΩΩΩΩ")
                                   .Inspect([&](const ZnDialogView& v) { typed = v; })
                                   .Key('A', ZN_CTRL)
                                   .Key('C', ZN_CTRL)
                                   .Key(VK_LEFT)
                                   .Key(VK_DELETE)
                                   .Key(VK_DELETE)
                                   .Key(VK_DELETE)
                                   .Key('V', ZN_CTRL)
                                   .Inspect([&](const ZnDialogView& v) { pasted = v; })
                                   .Click(IDOK));
    FormDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(typed.Control(kName).text, "ΩΩΩΩΩΩΩΩΩΩ");
    EXPECT_EQ(pasted.Control(kName).text, "ΩΩΩΩΩΩΩΩΩΩ");  // three of the ten pasted fit
    EXPECT_STREQ(dlg.name, "ΩΩΩΩΩΩΩΩΩΩ");  // 20 bytes, within the limit of 10 characters
    // OK raised no message box, so the check on closing also took the 20 bytes as ten characters.
    EXPECT_TRUE(user.MessageBoxes().empty());
}

// The dialog manager's focus selects an edit box's text, so that a proposed
// answer is typed over; a click leaves the caret where it was.
TEST_F(ControlKeys, AnEditBoxGivenTheFocusByTheDialogHasItsTextSelected)
{
    const struct {
        const char* what;
        ZnDialogScript script;
        // "Bob" means the proposed "anna" was selected and typed over. "annaBob" means it was not,
        // and the text went in at the caret behind it.
        std::string name;
    } cases[] = {
        {"first focus", ZnDialogScript().Type("Bob").Click(IDOK), "Bob"},
        {"Tab", ZnDialogScript().Key(VK_TAB).Key(VK_TAB, ZN_SHIFT).Type("Bob").Click(IDOK), "Bob"},
        {"a click", ZnDialogScript().Focus(IDOK).Focus(kName).Type("Bob").Click(IDOK), "annaBob"},
    };
    for (const auto& c : cases) {
        user.Reset();
        user.Expect(kNestedTemplate, c.script);
        InnerDlg dlg;
        dlg.name = "anna";
        EXPECT_EQ(dlg.DoModal(), IDOK) << c.what;
        EXPECT_STREQ(dlg.name, c.name.c_str()) << c.what;
    }
}

// Tab and the mnemonics from a focus that is nowhere, on a disabled control
// or on a hidden one.
TEST_F(ControlKeys, TabAndMnemonicsInUnusualFocusStates)
{
    // Takes the focus from every control, so that the next key starts from nowhere.
    auto noFocus = [](CDialog&) { ::SetFocus(nullptr); };
    // The inner function must capture `id` by value: it runs later, inside DoModal, when the
    // parameter of the outer one is gone.
    auto disable = [](int id) { return [id](CDialog& d) { d.GetDlgItem(id)->EnableWindow(FALSE); }; };
    auto hide = [](int id) { return [id](CDialog& d) { d.GetDlgItem(id)->ShowWindow(SW_HIDE); }; };
    const struct {
        const char* what;
        ZnDialogScript script;
        // Disabling and hiding differ here: a disabled control loses the focus, so Tab starts
        // again at Go, while a hidden one keeps it, so Tab goes on from there to Last.
        int focus;
        // A button's mnemonic presses it, so its id is listed. A label's mnemonic only moves the
        // focus: 'L' reaches Last by way of the label, past the disabled edit box, and this list
        // stays empty.
        std::vector<int> clicked;
    } cases[] = {
        {"no focus: Tab goes to the first", ZnDialogScript().Do(noFocus).Key(VK_TAB), kGo, {}},
        {"no focus: Shift+Tab goes to the last", ZnDialogScript().Do(noFocus).Key(VK_TAB, ZN_SHIFT), IDCANCEL, {}},
        {"no focus: a mnemonic from the first control", ZnDialogScript().Do(noFocus).Key('G', ZN_ALT), kGo, {kGo}},
        {"the same mnemonic again: the next", ZnDialogScript().Do(noFocus).Key('G', ZN_ALT).Key('G', ZN_ALT), kGet,
         {kGo, kGet}},
        {"and round again", ZnDialogScript().Focus(kGet).Key('G', ZN_ALT), kGo, {kGo}},
        // Disabling the focused control takes the focus away (the keys go
        // to the dialog): Tab starts again at the first or the last.
        {"a disabled focus: Tab", ZnDialogScript().Focus(kGet).Do(disable(kGet)).Key(VK_TAB), kGo, {}},
        {"a disabled focus: Shift+Tab", ZnDialogScript().Focus(kGet).Do(disable(kGet)).Key(VK_TAB, ZN_SHIFT),
         IDCANCEL, {}},
        {"a disabled focus: a mnemonic from the first", ZnDialogScript().Focus(kLast).Do(disable(kLast)).Key('G', ZN_ALT),
         kGo, {kGo}},
        {"a hidden focus: Tab from where it is", ZnDialogScript().Focus(kAfterLabel).Do(hide(kAfterLabel)).Key(VK_TAB),
         kLast, {}},
        {"a disabled button's mnemonic: the next button with it",
         ZnDialogScript().Do(noFocus).Do(disable(kGo)).Key('G', ZN_ALT), kGet, {kGet}},
        {"a label's mnemonic: the next control Tab stops at, past a disabled one",
         ZnDialogScript().Focus(kGo).Do(disable(kAfterLabel)).Key('L', ZN_ALT), kLast, {}},
        {"a hidden button's mnemonic does nothing", ZnDialogScript().Focus(kGo).Do(hide(kGet)).Key('G', ZN_ALT), kGo,
         {kGo}},
        {"the letter alone, no focus", ZnDialogScript().Do(noFocus).Key('L'), kAfterLabel, {}},
    };
    for (const auto& c : cases) {
        user.Reset();
        // The cases are const, and the final look and End still have to be added, so each run
        // works on a copy.
        ZnDialogScript script = c.script;
        ZnDialogView v;
        script.Inspect([&](const ZnDialogView& seen) { v = seen; }).End(IDCANCEL);
        user.Expect(kTwinsTemplate, script);
        KeysDlg dlg(kTwinsTemplate);
        dlg.DoModal();
        EXPECT_TRUE(user.Problems().empty()) << c.what << ": " << user.Problems().front();
        EXPECT_EQ(v.FocusedId(), c.focus) << c.what;
        // The order counts as well: Alt+G twice from no focus must press Go first and then Get.
        EXPECT_EQ(dlg.clicked, c.clicked) << c.what;
    }
}

}  // namespace
