/*
 * Plays a user at the player options dialog, without a screen. A test writes player files into the
 * data folder, queues scripts for the dialogs it expects and then calls DisplayOptionsDialog,
 * which runs them and returns when the dialog closes. Scripts must therefore be queued before the
 * call. They are matched by dialog id, so the questions and messages can be queued ahead of the
 * options dialog that opens them, while scripts for the same id are used in the order given.
 * Afterwards the test checks the files, the stored current player and the beeps.
 */
#include "PlayerFixture.h"
#include "platform/dialogs/headless/HeadlessDriver.h"
#include "players/PlayerFiles.h"
#include "resources/resource.h"

namespace {

namespace fs = std::filesystem;

// Adds the scripted user to the player fixture. The driver is one object shared by all tests, so
// it is reset before and after each of them; a leftover script would otherwise answer a dialog of
// the next test.
class PlayerDialog : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        user.Reset();
    }
    void TearDown() override
    {
        // Problems the driver noted during the run become test failures here, so the tests need
        // not ask for them.
        for (const std::string& p : user.Problems())
            ADD_FAILURE() << p;
        // A script still waiting means that an expected dialog did not open. This has to be read
        // before the reset clears it.
        EXPECT_EQ(user.Waiting(), 0u);
        user.Reset();
        PlayerTest::TearDown();
    }
    // Writes a small INI file. The file name and the player's name are independent, and the tests
    // use that to tell them apart. `progress` holds whole lines, such as "Level=4\n".
    void Player(const char* file, const char* name, const char* progress = "")
    {
        Write(data / file, std::string("[Params]\nName=") + name + "\n[Progress]\n" + progress);
    }
    // The stored file name of the current player, not the name shown in the list.
    ZnString Current()
    {
        ZnString value;
        return Stored(value) ? value : ZnString("<missing>");
    }
    // Answers the next question with `answer`; `prompt` is what it must ask.
    void Answer(const std::string& answer, const std::string& prompt)
    {
        // The script runs later, inside DisplayOptionsDialog, when the arguments of this call are
        // gone, so the check captures its own copy of the prompt. Message, Confirm and Items copy
        // for the same reason.
        user.Expect(IDD_QUESTION, ZnDialogScript()
                                      .Inspect([prompt](const ZnDialogView& v) {
                                          EXPECT_EQ(v.Control(IDC_QUESTION_PROMPT).text, prompt);
                                      })
                                      .TypeInto(IDC_QUESTION_ANSWER, answer)
                                      .Click(IDOK));
    }
    void Message(const std::string& text)
    {
        user.Expect(IDD_MESSAGE, ZnDialogScript()
                                     .Inspect([text](const ZnDialogView& v) {
                                         EXPECT_EQ(v.Control(IDC_MESSAGE_TEXT).text, text);
                                     })
                                     .Click(IDOK));
    }
    // "No" is the dialog's cancel button, so refusing is a click on IDCANCEL.
    void Confirm(const std::string& caption, const std::string& text, bool yes)
    {
        user.Expect(IDD_YESNO, ZnDialogScript()
                                   .Inspect([caption, text](const ZnDialogView& v) {
                                       EXPECT_EQ(v.caption, caption);
                                       EXPECT_EQ(v.Control(IDC_YESNO_TEXT).text, text);
                                   })
                                   .Click(yes ? IDOK : IDCANCEL));
    }
    // Builds a check for the list that compares the entries in order and the selected index; -1
    // stands for no selection.
    static std::function<void(const ZnDialogView&)> Items(std::vector<std::string> items, int selection)
    {
        return [items, selection](const ZnDialogView& v) {
            EXPECT_EQ(v.Control(IDC_PLAYER_LIST).items, items);
            EXPECT_EQ(v.Control(IDC_PLAYER_LIST).selection, selection);
        };
    }

    ZnHeadlessDriver& user = ZnHeadlessDriver::Get();
};

TEST_F(PlayerDialog, NewPlayerTakesTheLowestFreeNumberAndBecomesCurrentOnOk)
{
    // Numbers 0, 2 and 5 are taken, the last by a file in lower case, which is listed as well. The
    // lowest free number is 1.
    Player("PLAYER0.PLR", "Anna");
    Player("PLAYER2.PLR", "Bert");
    Player("player5.plr", "Cleo");
    // 40 characters (the dialog's limit counts characters, not UTF-8 bytes), non-ASCII and INI punctuation.
    const std::string name = "Zoë [1]=;x ÄÖÜß Mañana = [Grüße]; Ωmega日";
    // The two answers are used in turn within one click on New: the empty one brings the same
    // question again.
    Answer("", "Enter New Player Name :");        // empty: beep, asked again
    Answer(name, "Enter New Player Name :");
    // No player is selected at first. The new one goes to the end of the list at index 3, although
    // its file gets number 1, is selected at once, and the focus moves to OK.
    user.Expect(IDD_PLAYER_OPTIONS, ZnDialogScript()
                                        .Inspect(Items({"Anna", "Bert", "Cleo"}, -1))
                                        .Click(IDC_PLAYER_NEW)
                                        .Inspect(Items({"Anna", "Bert", "Cleo", name}, 3))
                                        .Inspect([](const ZnDialogView& v) { EXPECT_EQ(v.FocusedId(), IDOK); })
                                        .Click(IDOK));
    game->DisplayOptionsDialog();
    // A list with the single element 0: one beep, for the empty answer.
    EXPECT_EQ(user.Beeps(), std::vector<UINT>{0});
    EXPECT_STREQ(Current(), "PLAYER1.PLR");
    EXPECT_STREQ(game->PlayerName(), name.c_str());
    EXPECT_TRUE(fs::exists(data / "PLAYER1.PLR"));
    // Eleven more than the 40 characters: the eight accented letters and the Omega take one extra
    // byte each, the last character two.
    EXPECT_EQ(name.size(), 51u);  // bytes
}

// Player files an earlier build wrote in single bytes (Windows-1252) show
// their names as UTF-8, and a name typed in single bytes is stored as UTF-8.
TEST_F(PlayerDialog, NamesInSingleBytesReadAsUtf8)
{
    // The byte EB is ë in Windows-1252; its UTF-8 form is C3 AB. Likewise E9, typed below, becomes
    // C3 A9.
    Player("PLAYER0.PLR", "Zo\xEB");
    game->Put("CurrentPlayerFile", "PLAYER0.PLR");
    EXPECT_STREQ(game->PlayerName(), "Zo\xC3\xAB");
    Answer("Ren\xE9", "Enter New Player Name :");
    user.Expect(IDD_PLAYER_OPTIONS, ZnDialogScript()
                                        .Inspect(Items({"Zo\xC3\xAB"}, 0))
                                        .Click(IDC_PLAYER_NEW)
                                        .Inspect(Items({"Zo\xC3\xAB", "Ren\xC3\xA9"}, 1))
                                        .Click(IDOK));
    game->DisplayOptionsDialog();
    EXPECT_STREQ(game->PlayerName(), "Ren\xC3\xA9");
    // Looks at the bytes in the file, since the name shown could be converted on reading alone.
    EXPECT_NE(Read(data / "PLAYER1.PLR").find("Name=Ren\xC3\xA9"), std::string::npos);
}

TEST_F(PlayerDialog, NamesInUseInAnyLetterCaseAreRefused)
{
    Player("PLAYER0.PLR", "anna");
    Player("PLAYER1.PLR", "Bert");
    // Clicking New uses this answer, meets the name "anna" and asks again with the longer prompt,
    // which the next script cancels. The rename further down takes the other two scripts in the
    // same way.
    Answer("Anna", "Enter New Player Name :");
    user.Expect(IDD_QUESTION, ZnDialogScript()
                                  .Inspect([](const ZnDialogView& v) {
                                      EXPECT_EQ(v.Control(IDC_QUESTION_PROMPT).text,
                                                "The player name Anna is already used. Please Enter a New Name :");
                                  })
                                  .Click(IDCANCEL));
    Answer("BERT", "Rename player Bert to :");  // its own name counts too
    user.Expect(IDD_QUESTION, ZnDialogScript()
                                  .Inspect([](const ZnDialogView& v) {
                                      // Here a line break stands before "Please", where the prompt
                                      // for a new player has a space.
                                      EXPECT_EQ(v.Control(IDC_QUESTION_PROMPT).text,
                                                "The player name BERT is already used.\nPlease Enter a New Name :");
                                  })
                                  .Click(IDCANCEL));
    user.Expect(IDD_PLAYER_OPTIONS, ZnDialogScript()
                                        .Click(IDC_PLAYER_NEW)
                                        .Choose(IDC_PLAYER_LIST, 1)
                                        .Click(IDC_PLAYER_RENAME)
                                        .Inspect(Items({"anna", "Bert"}, 1))
                                        .Click(IDCANCEL));
    game->DisplayOptionsDialog();
    // Cancelling the second question gives up the new player altogether; no file is made.
    EXPECT_FALSE(fs::exists(data / "PLAYER2.PLR"));
    // The line end is part of the search, so a longer name that begins with Bert would not pass.
    EXPECT_NE(Read(data / "PLAYER1.PLR").find("Name=Bert\n"), std::string::npos);
}

TEST_F(PlayerDialog, NamesTheFileCannotHoldAreRefusedWithAPrompt)
{
    // The leading space is the reason for the refusal. It also appears in the next prompt, which
    // therefore has two spaces before "Anna".
    Answer(" Anna", "Enter New Player Name :");
    user.Expect(IDD_QUESTION, ZnDialogScript()
                                  .Inspect([](const ZnDialogView& v) {
                                      EXPECT_EQ(v.Control(IDC_QUESTION_PROMPT).text,
                                                "The player name  Anna cannot be stored. Please Enter a Name "
                                                "without spaces at its ends :");
                                  })
                                  .Click(IDCANCEL));
    user.Expect(IDD_PLAYER_OPTIONS, ZnDialogScript().Click(IDC_PLAYER_NEW).Inspect(Items({}, -1)).Click(IDCANCEL));
    game->DisplayOptionsDialog();
    // The folder started empty, so neither the refused name nor the cancelled question left a file
    // behind.
    EXPECT_TRUE(fs::is_empty(data));
}

TEST_F(PlayerDialog, RenameKeepsTheFileAndTheCurrentPlayer)
{
    Player("PLAYER0.PLR", "Anna", "Level=4\n");
    Player("PLAYER1.PLR", "Bert");
    game->Put("CurrentPlayerFile", "PLAYER0.PLR");
    // The question quotes the old name, which shows that rename works on the selected entry.
    Answer("Annabel", "Rename player Anna to :");
    user.Expect(IDD_PLAYER_OPTIONS, ZnDialogScript()
                                        .Inspect(Items({"Anna", "Bert"}, 0))
                                        .Click(IDC_PLAYER_RENAME)
                                        .Inspect(Items({"Annabel", "Bert"}, 0))
                                        .Click(IDOK));
    game->DisplayOptionsDialog();
    // Renaming changes the name inside the file. The file keeps its own name, so the stored
    // current player needs no update and the progress stays with it.
    EXPECT_STREQ(Current(), "PLAYER0.PLR");
    EXPECT_STREQ(game->PlayerName(), "Annabel");
    EXPECT_STREQ(game->GetProgressString("Level"), "4");
}

TEST_F(PlayerDialog, TheDefaultPlayerCanBeNeitherRenamedNorDeleted)
{
    // The test stores no current player, yet this entry is expected to be selected when the dialog
    // opens.
    Player("Default Player.plr", "Default Player");
    Message("Cannot rename default player");
    Message("Cannot delete default player");
    user.Expect(IDD_PLAYER_OPTIONS, ZnDialogScript()
                                        .Inspect(Items({"Default Player"}, 0))
                                        .Click(IDC_PLAYER_RENAME)
                                        .Click(IDC_PLAYER_DELETE)
                                        .Click(IDCANCEL));
    game->DisplayOptionsDialog();
    // One beep of type 48 for each refusal. The extra parentheses keep the macro from splitting
    // its arguments at the comma between the braces.
    EXPECT_EQ(user.Beeps(), (std::vector<UINT>{48, 48}));
    EXPECT_TRUE(fs::exists(data / "Default Player.plr"));
}

TEST_F(PlayerDialog, EmptyListRefusesRenameAndDelete)
{
    // Rename and delete word their refusals differently, so the order of the two messages matches
    // the order of the clicks.
    Message("There are no defined players.");
    Message("There are no players defined!");
    user.Expect(IDD_PLAYER_OPTIONS, ZnDialogScript()
                                        .Click(IDC_PLAYER_RENAME)
                                        .Click(IDC_PLAYER_DELETE)
                                        .Click(IDCANCEL));
    game->DisplayOptionsDialog();
}

TEST_F(PlayerDialog, DeletingTheOnlyPlayerLeavesAnEmptyListAndOkWritesTheOldValueBack)
{
    Player("PLAYER0.PLR", "Anna");
    // Lacks the .plr ending, so it must be neither listed nor deleted, even once the list is
    // empty.
    Player("notes.txt", "Not a player");
    game->Put("CurrentPlayerFile", "PLAYER0.PLR");
    // The expected caption is empty, and the player's name stands in quotes on a line of its own.
    Confirm("", "Do you really want to delete player:\n\"Anna\"", true);
    user.Expect(IDD_PLAYER_OPTIONS, ZnDialogScript()
                                        .Click(IDC_PLAYER_DELETE)
                                        .Inspect(Items({}, -1))
                                        .Click(IDOK));
    game->DisplayOptionsDialog();
    EXPECT_FALSE(fs::exists(data / "PLAYER0.PLR"));
    EXPECT_TRUE(fs::exists(data / "notes.txt"));
    // With no entry left to choose, OK leaves the stored value as it was, so it still names the
    // deleted file.
    EXPECT_STREQ(Current(), "PLAYER0.PLR");
}

TEST_F(PlayerDialog, DeletingTheCurrentPlayerMakesEntryZeroCurrent)
{
    Player("Default Player.plr", "Default Player");
    Player("PLAYER0.PLR", "Anna");
    Player("PLAYER1.PLR", "Bert");
    game->Put("CurrentPlayerFile", "PLAYER1.PLR");
    // Answered for the first delete click, on Anna; the next one serves Bert. The order has to
    // follow the clicks in the script below.
    Confirm("", "Do you really want to delete player:\n\"Anna\"", false);
    Confirm("", "Do you really want to delete player:\n\"Bert\"", true);
    // The dialog opens on Bert, index 2, because his file is current. After "No" the list is
    // unchanged, so Bert is still at index 2 for the second try. Once he is gone the selection
    // falls to index 0, and OK stores that entry.
    user.Expect(IDD_PLAYER_OPTIONS, ZnDialogScript()
                                        .Inspect(Items({"Default Player", "Anna", "Bert"}, 2))
                                        .Choose(IDC_PLAYER_LIST, 1)
                                        .Click(IDC_PLAYER_DELETE)  // "No"
                                        .Choose(IDC_PLAYER_LIST, 2)
                                        .Click(IDC_PLAYER_DELETE)
                                        .Inspect(Items({"Default Player", "Anna"}, 0))
                                        .Click(IDOK));
    game->DisplayOptionsDialog();
    EXPECT_TRUE(fs::exists(data / "PLAYER0.PLR"));
    EXPECT_FALSE(fs::exists(data / "PLAYER1.PLR"));
    EXPECT_STREQ(Current(), "Default Player.plr");
}

TEST_F(PlayerDialog, StoredValuesThatNameNoPlayerFileAreReplacedAtOnce)
{
    // A file without the player ending, a path that leads out of the data folder and a path into a
    // subfolder: the last two end in .plr and are still not accepted.
    const char* values[] = {"notes.txt", "../outside.plr", "sub/x.plr"};
    for (const char* value : values) {
        game->Put("CurrentPlayerFile", value);
        // The dialog is cancelled, so the replacement does not depend on OK.
        user.Expect(IDD_PLAYER_OPTIONS, ZnDialogScript().Click(IDCANCEL));
        game->DisplayOptionsDialog();
        EXPECT_STREQ(Current(), "Default Player.plr") << value;
    }
}

TEST_F(PlayerDialog, ClearDeletesTheProgressAfterConfirmation)
{
    Player("Default Player.plr", "Default Player", "Level=9\n");
    Player("PLAYER0.PLR", "Anna", "Level=2\n");
    game->Put("CurrentPlayerFile", "Default Player.plr");
    // Clearing acts on the selected entry, not on the current player: Anna is asked about first
    // although the default player is current.
    Confirm("Confirm clear history", "Are you sure you want to clear Anna's history?", false);
    Confirm("Confirm clear history", "Are you sure you want to clear Default Player's history?", true);
    user.Expect(IDD_PLAYER_OPTIONS, ZnDialogScript()
                                        .Choose(IDC_PLAYER_LIST, 1)
                                        .Click(IDC_PLAYER_CLEAR)
                                        .Choose(IDC_PLAYER_LIST, 0)
                                        .Click(IDC_PLAYER_CLEAR)
                                        .Click(IDCANCEL));
    game->DisplayOptionsDialog();
    // One beep for each confirmation, the refused one included.
    EXPECT_EQ(user.Beeps(), (std::vector<UINT>{48, 48}));
    // The running game sees the cleared progress at once, and in the file the whole section is
    // gone, not just its lines.
    EXPECT_STREQ(game->GetProgressString("Level"), "");
    EXPECT_EQ(Read(data / "Default Player.plr").find("[Progress]"), std::string::npos);
    EXPECT_NE(Read(data / "PLAYER0.PLR").find("Level=2"), std::string::npos);
}

TEST_F(PlayerDialog, NoNewPlayerWhenAllNumbersAreTaken)
{
    // Takes all the numbers from 0 to PLAYER_FILE_SLOTS - 1, which makes 100 files by the checks
    // below.
    for (int i = 0; i < PLAYER_FILE_SLOTS; ++i)
        Player(("PLAYER" + std::to_string(i) + ".PLR").c_str(), ("P" + std::to_string(i)).c_str());
    // The name is asked for even though no number is free, so this script is needed.
    Answer("Newcomer", "Enter New Player Name :");
    user.Expect(IDD_PLAYER_OPTIONS, ZnDialogScript()
                                        .Click(IDC_PLAYER_NEW)
                                        .Inspect([](const ZnDialogView& v) {
                                            EXPECT_EQ(v.Control(IDC_PLAYER_LIST).items.size(), 100u);
                                        })
                                        .Click(IDCANCEL));
    game->DisplayOptionsDialog();
    // Counts what lies in the folder: a file for the newcomer under any name would make it 101.
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 100);
}

// A file the list leaves out (too big to read) keeps its number: the new
// player gets the next one and the big file is untouched.
TEST_F(PlayerDialog, UnreadablePlayerFilesKeepTheirNumber)
{
    // A proper header with a name, followed by 17 * 1048576 = 17825792 more bytes. The name could
    // be read, so it is the size that keeps the file out of the list.
    const std::string big = "[Params]\nName=Big\n" + std::string(17 << 20, 'x');
    Write(data / "PLAYER0.PLR", big);
    Answer("Newcomer", "Enter New Player Name :");
    // The new player is alone in the list, at index 0, although PLAYER0.PLR exists.
    user.Expect(IDD_PLAYER_OPTIONS, ZnDialogScript().Click(IDC_PLAYER_NEW).Inspect(Items({"Newcomer"}, 0)).Click(IDOK));
    game->DisplayOptionsDialog();
    // Compares the whole content, so a new player written over this file would show.
    EXPECT_EQ(Read(data / "PLAYER0.PLR"), big);
    EXPECT_STREQ(Current(), "PLAYER1.PLR");
}

}  // namespace
