
/*
 * Plays a user in the keyboard settings dialog by script and checks what the dialog shows, assigns
 * and stores. A test builds a list of steps, hands it over with Expect, and only then opens the
 * dialog, which runs the steps and their inspections. Results are read in two places: the KEYDEF
 * records, which the game updates through the pointers it was given, and the INI file, opened
 * anew. The fixture loads the layout before each test body, so the records' initial codes are the
 * defaults unless a test loads again.
 */
#include <filesystem>

#include "OptionsGame.h"
#include "engine/core/LIST.h"
#include "engine/core/ZnInifile.h"
#include "options/KEYDEF.h"
#include "resources/resource.h"
#include "tests/support/Environment.h"

namespace {

namespace fs = std::filesystem;

// A virtual key's code sits in the upper 16 bits, which keeps it apart from characters: Left is
// 0x25 << 16 = 2424832, while a plain 0x25 is the character '%'.
constexpr int kUp = 0x26 << 16, kLeft = 0x25 << 16;

// Gives each test four actions, an INI file of its own and the shared headless driver. Scripts
// name actions by their index in records: 0 Fire, 1 Jump, 2 Walk, 3 Menu.
class KeyboardDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The driver outlives a single test, so it is reset before a new script is handed to it.
        user.Reset();
        // The process id and the test name keep test programs that run at the same time from
        // sharing a file.
        path = fs::temp_directory_path() / ("zn-keydlg-" + std::to_string(zntest::CurrentProcessId()) + "-" + TestName() + ".ini");
        // A file left behind by an earlier run would replace the default codes when the layout is
        // loaded.
        fs::remove(path);
        ini = ZnInifile(path.string().c_str());
        Load();
    }
    void TearDown() override
    {
        ExpectNoProblems();
        fs::remove(path);
    }
    // Fills the records from the file, with their present codes as the defaults. A second call
    // therefore takes what the first one loaded as its defaults. The list is local, but the
    // records it points to are members and live on while the dialog changes them.
    void Load()
    {
        LIST<KEYDEF*> keys;
        for (KEYDEF& k : records)
            keys.AddTail(&k);
        game.InitializeKeyboardLayout(keys, ini, "Keys");
    }
    // Opens the file again so that only what was really written counts, not what the ini member
    // holds.
    ZnString Stored(const char* action) { return ZnInifile(path.string().c_str()).GetValue("Keys", action); }

    // Chooses `action`, puts the focus into the capture field and presses `keys`.
    static ZnDialogScript Capture(int action, std::initializer_list<std::pair<int, unsigned>> keys)
    {
        // The action is chosen before the focus moves, because the capture field is disabled until
        // there is a choice. An empty list of keys leaves the field focused and ready for further
        // steps.
        ZnDialogScript s;
        s.Choose(IDC_KEY_ACTIONS, action).Focus(IDC_KEY_CAPTURE);
        for (const auto& k : keys)
            s.Key(k.first, k.second);
        return s;
    }
    // Checks the focus as well: a key taken for navigation, such as Tab, would have moved it out
    // of the capture field.
    static std::function<void(const ZnDialogView&)> Shows(const std::string& capture, bool assignable)
    {
        // The values are captured by copy, since the check runs while the dialog is open, long
        // after this function has returned.
        return [capture, assignable](const ZnDialogView& v) {
            EXPECT_EQ(v.Control(IDC_KEY_CAPTURE).text, capture);
            EXPECT_EQ(v.Control(IDC_KEY_ASSIGN).enabled, assignable) << capture;
            EXPECT_EQ(v.FocusedId(), IDC_KEY_CAPTURE) << capture;
        };
    }

    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
    OptionsGame game{"Keyboard " + TestName()};
    KEYDEF records[4] = {{"Fire", 32}, {"Jump", kUp}, {"Walk", 'a'}, {"Menu", 27}};
    fs::path path;
    ZnInifile ini;
};

TEST_F(KeyboardDialog, OpensWithTheActionsAndNothingToAssign)
{
    user.Expect(IDD_KEYBOARD, ZnDialogScript()
                                  .Inspect([](const ZnDialogView& v) {
                                      EXPECT_EQ(v.caption, "Keyboard Settings");
                                      EXPECT_EQ(v.Control(IDC_KEY_ACTIONS).items,
                                                (std::vector<std::string>{"Fire", "Jump", "Walk", "Menu"}));
                                      // With no action selected there is nothing a key could be
                                      // assigned to, so the field and the button start disabled.
                                      EXPECT_EQ(v.Control(IDC_KEY_ACTIONS).selection, -1);
                                      EXPECT_FALSE(v.Control(IDC_KEY_CAPTURE).enabled);
                                      EXPECT_FALSE(v.Control(IDC_KEY_ASSIGN).enabled);
                                  })
                                  .Choose(IDC_KEY_ACTIONS, 1)
                                  .Inspect([](const ZnDialogView& v) {
                                      EXPECT_EQ(v.Control(IDC_KEY_CURRENT).text, "Up");
                                      EXPECT_TRUE(v.Control(IDC_KEY_CAPTURE).enabled);
                                  })
                                  .Click(IDOK));
    game.DisplayKeyboardOptionsDialog();
}

TEST_F(KeyboardDialog, LeftArrowIsAssignedAsItsVirtualKeyCode)
{
    user.Expect(IDD_KEYBOARD, Capture(2, {{VK_LEFT, 0}})
                                  .Inspect(Shows("Left", true))
                                  .Click(IDC_KEY_ASSIGN)
                                  .Inspect([](const ZnDialogView& v) {
                                      // Assigning moves the key to the current field and empties
                                      // the capture, so the button is disabled until another key
                                      // is pressed.
                                      EXPECT_EQ(v.Control(IDC_KEY_CURRENT).text, "Left");
                                      EXPECT_EQ(v.Control(IDC_KEY_CAPTURE).text, "");
                                      EXPECT_FALSE(v.Control(IDC_KEY_ASSIGN).enabled);
                                  })
                                  .Click(IDOK));
    game.DisplayKeyboardOptionsDialog();
    EXPECT_EQ(records[2].key, kLeft);
    // 0x25 is 37, and 37 * 65536 = 2424832.
    EXPECT_STREQ(Stored("Walk"), "2424832");
}

TEST_F(KeyboardDialog, OnlyTheLastKeyCounts)
{
    // Shift first arrives as a key of its own and is shown as one; the A pressed with it then
    // replaces it. Because Shift is held, the code is 65 for 'A' and not 97 for 'a'.
    user.Expect(IDD_KEYBOARD, Capture(2, {{VK_SHIFT, ZN_SHIFT}})
                                  .Inspect(Shows("Shift", true))
                                  .Key('A', ZN_SHIFT)
                                  .Inspect(Shows("A", true))
                                  .Click(IDC_KEY_ASSIGN)
                                  .Click(IDOK));
    game.DisplayKeyboardOptionsDialog();
    EXPECT_EQ(records[2].key, 65);
    EXPECT_STREQ(Stored("Walk"), "65");
}

// A character beyond one byte is captured whole: its code point is assigned.
TEST_F(KeyboardDialog, ACharacterAboveU00FFIsCapturedWhole)
{
    // Uses Type rather than Key, because the input is a character and not a virtual key.
    user.Expect(IDD_KEYBOARD, ZnDialogScript()
                                  .Choose(IDC_KEY_ACTIONS, 2)
                                  .Focus(IDC_KEY_CAPTURE)
                                  .Type("\u0416")
                                  .Inspect(Shows("\u0416", true))
                                  .Click(IDC_KEY_ASSIGN)
                                  .Inspect([](const ZnDialogView& v) { EXPECT_EQ(v.Control(IDC_KEY_CURRENT).text, "\u0416"); })
                                  .Click(IDOK));
    game.DisplayKeyboardOptionsDialog();
    EXPECT_EQ(records[2].key, 0x416);
    // The file holds the code point in decimal: 0x416 is 1046.
    EXPECT_STREQ(Stored("Walk"), "1046");
}

// Keys the dialog would otherwise take for itself reach the field; a key
// without a name or character leaves it as it was.
TEST_F(KeyboardDialog, NavigationKeysAreCapturedAsKeys)
{
    // The order matters, as all keys go into the same open dialog. F1 follows Space and so must
    // still show "Space", and Backspace comes last because its code is the one assigned at the
    // end.
    const struct {
        int vk;
        unsigned modifiers;
        const char* shows;
    } keys[] = {
        {VK_TAB, 0, "Tab"},       {VK_RETURN, 0, "Enter"},  {VK_ESCAPE, 0, "Esc"},   {VK_SPACE, 0, "Space"},
        {VK_F1, 0, "Space"},      {VK_UP, 0, "Up"},          {VK_DOWN, 0, "Down"},    {VK_RIGHT, 0, "Right"},
        {VK_HOME, 0, "Home"},     {VK_END, 0, "End"},        {VK_INSERT, 0, "Ins"},   {VK_DELETE, 0, "Del"},
        {VK_PRIOR, 0, "Pgup"},    {VK_NEXT, 0, "Pgdn"},      {VK_CONTROL, ZN_CTRL, "Ctrl"},
        {VK_MENU, ZN_ALT, "Alt"}, {'Q', 0, "q"},             {'5', 0, "5"},           {VK_BACK, 0, "\b"},
    };
    ZnDialogScript s = Capture(2, {});
    for (const auto& k : keys)
        s.Key(k.vk, k.modifiers).Inspect(Shows(k.shows, true));
    // Assign is clicked once, after all the keys, so the keys before the last one must leave no
    // trace in the record.
    user.Expect(IDD_KEYBOARD, s.Click(IDC_KEY_ASSIGN).Click(IDOK));
    game.DisplayKeyboardOptionsDialog();
    EXPECT_EQ(records[2].key, 8);  // Backspace, the last key pressed
    EXPECT_STREQ(Stored("Walk"), "8");
}

// The close box while a key is being captured ends the capture and the
// dialog at once; the key pressed is not assigned.
TEST_F(KeyboardDialog, TheCloseBoxEndsACaptureAndTheDialog)
{
    user.Expect(IDD_KEYBOARD, Capture(2, {{VK_LEFT, 0}}).Inspect(Shows("Left", true)).Close());
    game.DisplayKeyboardOptionsDialog();
    // Calling back() on an empty container is undefined, so this check has to stop the test.
    ASSERT_FALSE(user.Closed().empty());
    EXPECT_EQ(user.Closed().back().result, IDCANCEL);
    EXPECT_EQ(records[2].key, 'a');
}

TEST_F(KeyboardDialog, AKeyInUseIsRefusedNamingItsAction)
{
    // The check for keys in use makes no exception for the chosen action: Up is refused for Jump
    // although Jump already has it. The capture is emptied, the current key stays, and a second
    // try with Fire's Space is refused in the same dialog.
    user.Expect(IDD_KEYBOARD, Capture(1, {{VK_UP, 0}})  // Jump's own key
                                  .Click(IDC_KEY_ASSIGN)
                                  .Inspect([](const ZnDialogView& v) {
                                      EXPECT_EQ(v.Control(IDC_KEY_CAPTURE).text, "");
                                      EXPECT_EQ(v.Control(IDC_KEY_CURRENT).text, "Up");
                                  })
                                  .Focus(IDC_KEY_CAPTURE)
                                  .Key(VK_SPACE)
                                  .Click(IDC_KEY_ASSIGN)
                                  .Click(IDOK));
    game.DisplayKeyboardOptionsDialog();
    using Box = std::pair<std::string, std::string>;
    // Compares the whole list, so an additional box or another order fails too.
    EXPECT_EQ(user.MessageBoxes(), (std::vector<Box>{{"Error", "Up is used as the 'Jump' key"},
                                                     {"Error", "Space is used as the 'Fire' key"}}));
    EXPECT_EQ(records[1].key, kUp);
    // Nothing was assigned here, so this entry comes from loading the layout, which writes
    // defaults the file lacks.
    EXPECT_STREQ(Stored("Jump"), "2490368");
}

TEST_F(KeyboardDialog, RestoreDefaultsWritesEveryAction)
{
    // The record for Fire still holds 32 while the file says 99, so a restore that wrote only the
    // actions changed in the dialog would miss it.
    ini.PutValue("Keys", "Fire", "99");  // changed behind the dialog's back: restored too
    // M without Shift assigns 'm' to Menu, which the restore must turn back into 27, shown as
    // "Esc".
    user.Expect(IDD_KEYBOARD, Capture(3, {{'M', 0}})
                                  .Click(IDC_KEY_ASSIGN)
                                  .Click(IDC_KEY_RESTORE)
                                  .Inspect([](const ZnDialogView& v) {
                                      EXPECT_EQ(v.Control(IDC_KEY_CURRENT).text, "Esc");
                                      EXPECT_EQ(v.Control(IDC_KEY_CAPTURE).text, "");
                                  })
                                  .Click(IDOK));
    game.DisplayKeyboardOptionsDialog();
    EXPECT_EQ(records[3].key, 27);
    const char* stored[][2] = {{"Fire", "32"}, {"Jump", "2490368"}, {"Walk", "97"}, {"Menu", "27"}};
    for (const auto& s : stored)
        EXPECT_STREQ(Stored(s[0]), s[1]) << s[0];
}

TEST_F(KeyboardDialog, CodesLoadedByTheFirstCallAreTheDefaultsOfTheSecond)
{
    // SetUp has already loaded the layout once with 'a' for Walk. This load puts 122 into the
    // record, and that becomes the default for the next one.
    ini.PutValue("Keys", "Walk", "122");  // 'z'
    Load();
    EXPECT_EQ(records[2].key, 'z');
    ini.PutValue("Keys", "Walk", "-5");
    // Text that is not a number reads as 0, and a number too large for an int stops at 2147483647.
    ini.PutValue("Keys", "Fire", "abc");
    ini.PutValue("Keys", "Jump", "99999999999");
    Load();
    EXPECT_EQ(records[2].key, -5);
    // Odd codes show as numbers; restoring goes back to what the first call loaded.
    user.Expect(IDD_KEYBOARD, ZnDialogScript()
                                  .Choose(IDC_KEY_ACTIONS, 0)
                                  .Inspect([](const ZnDialogView& v) { EXPECT_EQ(v.Control(IDC_KEY_CURRENT).text, "0"); })
                                  .Choose(IDC_KEY_ACTIONS, 1)
                                  .Inspect([](const ZnDialogView& v) {
                                      EXPECT_EQ(v.Control(IDC_KEY_CURRENT).text, "2147483647");
                                  })
                                  .Choose(IDC_KEY_ACTIONS, 2)
                                  .Inspect([](const ZnDialogView& v) {
                                      // A negative code is shown as unsigned: 4294967296 - 5 =
                                      // 4294967291.
                                      EXPECT_EQ(v.Control(IDC_KEY_CURRENT).text, "4294967291");
                                  })
                                  .Click(IDC_KEY_RESTORE)
                                  .Inspect([](const ZnDialogView& v) { EXPECT_EQ(v.Control(IDC_KEY_CURRENT).text, "z"); })
                                  .Click(IDOK));
    game.DisplayKeyboardOptionsDialog();
    // Neither the -5 from the file nor the 'a' from the first load comes back, but the 'z' that
    // was in the record when the last load began.
    EXPECT_EQ(records[2].key, 'z');
    EXPECT_STREQ(Stored("Walk"), "122");
}

TEST_F(KeyboardDialog, WithoutALayoutThereIsNothingToChange)
{
    // A second game that never gets a layout; the one in the fixture has already been given its
    // own in SetUp. Restoring with an empty list must be harmless and leave the dialog able to
    // close with OK.
    OptionsGame bare("Keyboard bare " + TestName());
    user.Expect(IDD_KEYBOARD, ZnDialogScript()
                                  .Inspect([](const ZnDialogView& v) {
                                      EXPECT_TRUE(v.Control(IDC_KEY_ACTIONS).items.empty());
                                  })
                                  .Click(IDC_KEY_RESTORE)
                                  .Click(IDOK));
    bare.DisplayKeyboardOptionsDialog();
}

}  // namespace
