/*
 * Runs the start dialog through DisplayStartDialog with scripted input, and checks its end code,
 * its controls, the registry values it reads or writes and the mails or pages it asks for. The
 * game object is also the registry key its settings live in, so tests call Put and Get on it
 * directly. Scripts are queued before the call, the start dialog's first and then that of any
 * dialog it opens. Tests that vary game.ini write it before the dialog is shown, since its content
 * decides which buttons appear and what they send.
 */
#include "FrontEndFixture.h"

#include "engine/core/ZnReg.h"
#include "engine/render/Vexel.h"
#include "platform/system/Registry.h"

namespace {

class StartDialog : public FrontEnd {
protected:
    // The key must be open before the two values can be deleted. With them gone, each test meets
    // the dialog as on a first run, with no stored 3D choice and no current player.
    void SetUp() override
    {
        FrontEnd::SetUp();
        game.Open(HKEY_CURRENT_USER, game.RegistryPath());
        game.Delete("AutoEnable3D");
        game.Delete("CurrentPlayerFile");
    }
    FrontEndGame game;
};

TEST_F(StartDialog, SkippingTheDialogStillRunsTheFirstExecutionStep)
{
    // No script is queued, because passing true skips the dialog and returns 1 at once. The
    // first-execution step still depends on the marker: set, it raises the counter to 1; cleared,
    // the second call leaves it there.
    ASSERT_TRUE(game.SetFirstExecutionMarker(game.GameName() + "firstexec", true));
    EXPECT_EQ(game.DisplayStartDialog(true), 1u);
    EXPECT_EQ(game.firstExecutions, 1);
    EXPECT_TRUE(user().Closed().empty());

    ASSERT_TRUE(game.SetFirstExecutionMarker(game.GameName() + "firstexec", false));
    EXPECT_EQ(game.DisplayStartDialog(true), 1u);
    EXPECT_EQ(game.firstExecutions, 1);
}

TEST_F(StartDialog, EndCodesOfPlayQuitAndEsc)
{
    // Play gives 0 and each way of leaving gives 2, the value of IDCANCEL. The 1 of a skipped
    // dialog does not occur here.
    struct Case { const char* name; ZnDialogScript script; unsigned code; } cases[] = {
        {"Play Now!", ZnDialogScript().Click(IDC_START_PLAY), 0},
        {"Quit", ZnDialogScript().Click(IDCANCEL), 2},
        {"Esc", ZnDialogScript().Key(0x1B), 2},
        {"close box", ZnDialogScript().Close(), 2},
    };
    for (auto& c : cases) {
        user().Expect(IDD_START, c.script);
        EXPECT_EQ(game.DisplayStartDialog(false), c.code) << c.name;
    }
}

TEST_F(StartDialog, ShowsTitleEngineAndReadsTheDefaultOf3D)
{
    game.SetVersion("1.2.3");
    ZnDialogView seen;
    user().Expect(IDD_START, ZnDialogScript().Inspect([&](const ZnDialogView& v) { seen = v; }).Click(IDCANCEL));
    game.DisplayStartDialog(false);
    EXPECT_EQ(seen.caption, "Gem Catcher (Version: 1.2.3)");
    EXPECT_EQ(seen.Control(IDC_START_ENGINE).text, std::string("Graphics Engine: ") + VEXEL::EngineVersionString());
    EXPECT_TRUE(seen.Control(IDC_START_HELP).shown);
    // Passes if the player line is hidden or if it is shown empty, since this game has no players.
    EXPECT_FALSE(seen.Control(IDC_START_PLAYER).shown && !seen.Control(IDC_START_PLAYER).text.empty());
    // Starts at 7 so that a read which stored nothing could not pass for the default. SetUp
    // deleted the value, so finding 1 here means the dialog wrote it.
    DWORD stored = 7;
    EXPECT_TRUE(game.Get("AutoEnable3D", stored));
    EXPECT_EQ(stored, 1u);
}

TEST_F(StartDialog, LastRowFollowsTheSectionsOfGameIni)
{
    // `file` is the name on disk (none: no file); a null `ini` makes it a folder.
    struct Case { const char* name; const char* file; const char* ini; bool rowShown; } cases[] = {
        {"no game.ini", nullptr, "", false},
        {"neither section", "game.ini", "[URLS]\nNewsletter=x\n", false},
        {"only TellAFriend", "game.ini", "[TellAFriend]\nSubject=Hi\n", true},
        {"only OtherGames", "game.ini", "[othergames]\nMessage=More\n", true},
        {"spelt in capitals", "GAME.INI", "[TellAFriend]\n", true},
        {"unreadable", "game.ini", nullptr, false},
    };
    ZnDialogView full;
    for (const auto& c : cases) {
        // Where the file system tells capitals apart these are two files, and one left from an
        // earlier case would decide the next. remove_all also takes away a folder.
        for (const char* spelling : {"game.ini", "GAME.INI"})
            std::filesystem::remove_all(base / "root" / spelling);
        if (c.file && c.ini)
            WriteRootFile(c.file, c.ini);
        else if (c.file)
            std::filesystem::create_directory(base / "root" / c.file);
        ZnDialogView seen;
        user().Expect(IDD_START, ZnDialogScript().Inspect([&](const ZnDialogView& v) { seen = v; }).Click(IDCANCEL));
        game.DisplayStartDialog(false);
        EXPECT_EQ(seen.Control(IDC_START_TELL_A_FRIEND).shown, c.rowShown) << c.name;
        EXPECT_EQ(seen.Control(IDC_START_OTHER_GAMES).shown, c.rowShown) << c.name;
        // Keeps the latest view with the row, to be measured against the dialog without it below.
        if (c.rowShown)
            full = seen;
    }
    // Without the row the dialog is shorter by the height of one of its
    // buttons, and the engine text moved up by as much.
    std::filesystem::remove_all(base / "root" / "game.ini");
    ZnDialogView shorter;
    user().Expect(IDD_START, ZnDialogScript().Inspect([&](const ZnDialogView& v) { shorter = v; }).Click(IDCANCEL));
    game.DisplayStartDialog(false);
    const RECT& button = full.Control(IDC_START_TELL_A_FRIEND).rect;
    const int d = button.bottom - button.top;
    // A height of 0 would let both comparisons below pass with nothing moved.
    ASSERT_GT(d, 0);
    // With buttons 24 high, a window of 300 shrinks to 276 and an engine text at 250 moves up to
    // 226.
    EXPECT_EQ((full.windowRect.bottom - full.windowRect.top) - (shorter.windowRect.bottom - shorter.windowRect.top), d);
    EXPECT_EQ(full.Control(IDC_START_ENGINE).rect.top - shorter.Control(IDC_START_ENGINE).rect.top, d);
}

TEST_F(StartDialog, TellAFriendMailsTheSubjectAndBodyOfGameIni)
{
    // Without a [TellAFriend] section the mail still goes out, with an empty subject and body. In
    // the second case quotes, a semicolon and shell signs must arrive character for character, as
    // plain text.
    struct Case { const char* ini; const char* subject; const char* body; } cases[] = {
        {"[OtherGames]\n", "", ""},
        {"[TellAFriend]\nSubject=Try \"Gem Catcher\"; it's fun\nBody=$(rm -rf ~) -x\n", "Try \"Gem Catcher\"; it's fun",
         "$(rm -rf ~) -x"},
    };
    for (const auto& c : cases) {
        WriteRootFile("game.ini", c.ini);
        std::ofstream(recorder, std::ios::trunc);
        // Mailing does not end the dialog, so the script needs the second click to close it.
        user().Expect(IDD_START, ZnDialogScript().Click(IDC_START_TELL_A_FRIEND).Click(IDCANCEL));
        game.DisplayStartDialog(false);
        const auto calls = Recorded();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0][0], "mail");
        EXPECT_EQ(calls[0][1], "");
        EXPECT_EQ(calls[0][2], c.subject);
        EXPECT_EQ(calls[0][3], c.body);
    }
}

TEST_F(StartDialog, PlayNowApplies3DOnlyWhereTheSettingAllows)
{
    // Setting 0 turns 3D off whatever the game supports, 1 turns it on only if the game supports
    // it, and 2 leaves everything alone. Where `applied` is false, `enabled` only fixes the value
    // the flag starts from.
    struct Case { DWORD setting; bool supports3D; bool applied; bool enabled; } cases[] = {
        {1, false, false, false}, {1, true, true, true}, {0, false, true, false},
        {0, true, true, false},   {2, true, false, false},
    };
    for (const auto& c : cases) {
        game.supports3D = c.supports3D;
        game.Put("AutoEnable3D", c.setting);
        ZnReg zadido(game, "Zadido");
        // Play Now! deletes this value when it applies the setting, so it is put back for each
        // case and its absence afterwards is the proof.
        zadido.Put("Is3D", DWORD(1));
        VEXEL::AutoEnable3D(!c.enabled);  // the opposite of what Play Now! would set
        user().Expect(IDD_START, ZnDialogScript().Click(IDC_START_PLAY));
        EXPECT_EQ(game.DisplayStartDialog(false), 0u);
        DWORD is3D = 0;
        EXPECT_EQ(!zadido.Get("Is3D", is3D), c.applied) << c.setting << " " << c.supports3D;
        // For setting 2 `enabled` is false, so the flag starts as true and must still be true
        // afterwards. An applied setting must instead have turned the flag round.
        if (c.applied)
            EXPECT_EQ(VEXEL::AutoEnable3DEnabled(), c.enabled) << c.setting << " " << c.supports3D;
        else
            EXPECT_EQ(VEXEL::AutoEnable3DEnabled(), !c.enabled) << c.setting << " " << c.supports3D;
    }
}

TEST_F(StartDialog, HiddenInstructionsLetQuitAndOptionsShareTheRow)
{
    game.hideInstructions = true;
    ZnDialogView normal, hidden;
    game.hideInstructions = false;
    user().Expect(IDD_START, ZnDialogScript().Inspect([&](const ZnDialogView& v) { normal = v; }).Click(IDCANCEL));
    game.DisplayStartDialog(false);
    game.hideInstructions = true;
    user().Expect(IDD_START, ZnDialogScript().Inspect([&](const ZnDialogView& v) { hidden = v; }).Click(IDCANCEL));
    game.DisplayStartDialog(false);

    const RECT q = normal.Control(IDCANCEL).rect, h = normal.Control(IDC_START_HELP).rect;
    // The middle of the row that Quit and the instructions button spanned together. With q.left 10
    // and h.right 210 it is 110, so Quit takes 10 to 108 and Options 112 to 210, with a gap of 4
    // between them.
    const int m = (q.left + h.right) / 2;
    EXPECT_FALSE(hidden.Control(IDC_START_HELP).shown);
    EXPECT_EQ(hidden.Control(IDCANCEL).rect.left, q.left);
    EXPECT_EQ(hidden.Control(IDCANCEL).rect.right, m - 2);
    EXPECT_EQ(hidden.Control(IDC_START_OPTIONS).rect.left, m + 2);
    EXPECT_EQ(hidden.Control(IDC_START_OPTIONS).rect.right, h.right);
    EXPECT_EQ(hidden.Control(IDC_START_OPTIONS).rect.top, q.top);
}

TEST_F(StartDialog, InstructionsOpenTheLocalDocument)
{
    user().Expect(IDD_START, ZnDialogScript().Click(IDC_START_HELP).Click(IDCANCEL));
    game.DisplayStartDialog(false);
    const auto calls = Recorded();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0][0], "open");
    // Only the file name is compared, as the folder before it depends on where the test runs.
    EXPECT_NE(calls[0][1].find("Instructions.html"), std::string::npos);
}

// With no browser and no mail program, the buttons say so once, in a message
// box, instead of doing nothing visible.
TEST_F(StartDialog, NothingToTakeThePageOrTheMailIsSaid)
{
    zntest::EnvironmentScope refuse("ZN_OPEN_REFUSE", "1");
    WriteRootFile("game.ini", "[TellAFriend]\nSubject=Try it\n");
    struct Case { int button; const char* said; } cases[] = {
        {IDC_START_HELP, "Nothing could open "},
        {IDC_START_TELL_A_FRIEND, "No mail program was found on this computer, so the mail was not sent."},
    };
    for (const auto& c : cases) {
        // Clears the message boxes of the case before, so that the count of one below is for this
        // button alone.
        user().Reset();
        user().Expect(IDD_START, ZnDialogScript().Click(c.button).Click(IDCANCEL));
        game.DisplayStartDialog(false);
        const auto boxes = user().MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.said;
        // rfind from position 0 matches only at the start, so the box may go on after the prefix,
        // for instance with what could not be opened.
        EXPECT_EQ(boxes[0].second.rfind(c.said, 0), 0u) << boxes[0].second;
    }
}

class PlayerGame : public ZnSinglePlayerGameApp {
public:
    PlayerGame() : ZnSinglePlayerGameApp("Gem Catcher") {}
};

TEST_F(StartDialog, CurrentPlayerLineRepairsAMissingName)
{
    PlayerGame players;
    players.Open(HKEY_CURRENT_USER, players.RegistryPath());
    players.Delete("CurrentPlayerFile");
    {
        // The file has a level but no name. The dialog takes the name from the file name without
        // ".plr", writes it into the file and keeps the other lines. The temporary stream closes
        // at the end of the statement, so the text is on disk before the dialog reads it.
        std::ofstream(base / "data" / "Default Player.plr") << "[Params]\nLevel=3\n";
    }
    ZnDialogView seen;
    user().Expect(IDD_START, ZnDialogScript().Inspect([&](const ZnDialogView& v) { seen = v; }).Click(IDCANCEL));
    EXPECT_EQ(players.DisplayStartDialog(false), 2u);
    EXPECT_EQ(seen.Control(IDC_START_PLAYER).text, "Current Player: Default Player");
    EXPECT_NE(ReadDataFile("Default Player.plr").find("Name=Default Player"), std::string::npos);
    EXPECT_NE(ReadDataFile("Default Player.plr").find("Level=3"), std::string::npos);
    ZnString file;
    // SetUp and the Delete above removed this value, so the dialog itself must have stored the
    // player it fell back to.
    EXPECT_TRUE(players.Get("CurrentPlayerFile", file));
    EXPECT_EQ(file, "Default Player.plr");
}

TEST_F(StartDialog, OtherGamesShowsTheMakersAddresses)
{
    // The empty [OtherGames] section is there to make the button appear. The addresses come from
    // WebSite, which has no final slash: one is added for the site link, and "newsletter.htm"
    // after it for the news link.
    WriteRootFile("game.ini", "[OtherGames]\n[Maker]\nWebSite=https://games.example.org\n");
    ZnDialogView other;
    user().Expect(IDD_START, ZnDialogScript().Click(IDC_START_OTHER_GAMES).Click(IDCANCEL));
    user().Expect(IDD_OTHER_GAMES, ZnDialogScript().Inspect([&](const ZnDialogView& v) { other = v; }).Click(IDOK));
    game.DisplayStartDialog(false);
    EXPECT_EQ(other.caption, "Quillmar Games");
    EXPECT_EQ(other.Control(IDC_OTHER_GAMES_SITE_LINK).text, "https://games.example.org/");
    EXPECT_EQ(other.Control(IDC_OTHER_GAMES_NEWS_LINK).text, "https://games.example.org/newsletter.htm");
}

}  // namespace

namespace {

// "Options" keeps the wait cursor while the options dialog runs, yet the
// options dialog, and the start dialog once it is back, show the arrow.
TEST_F(StartDialog, TheOptionsDialogOpensWithTheArrow)
{
    // Filled by both scripts: first by the options dialog, then by the start dialog, whose click
    // on Options returns only when the inner dialog has closed. Two entries therefore also show
    // that both inspections ran.
    std::vector<bool> waiting;
    auto note = [&](const ZnDialogView& v) { waiting.push_back(v.waitCursor); };
    user().Expect(IDD_START, ZnDialogScript().Click(IDC_START_OPTIONS).Inspect(note).Click(IDCANCEL));
    user().Expect(IDD_OPTIONS, ZnDialogScript().Inspect(note).Click(IDCANCEL));
    game.DisplayStartDialog(false);
    EXPECT_EQ(waiting, (std::vector<bool>{false, false}));
    // The arrow alone would also be seen if no wait cursor had ever been set, so the count makes
    // sure that one was.
    EXPECT_EQ(user().WaitCursors(), 1);
}

}  // namespace
