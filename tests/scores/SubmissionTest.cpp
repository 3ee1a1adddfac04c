// Sending a table to a score server on loopback through the "Internet
// Highscores" dialog, on the headless dialog back end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/CMD5Checksum.h"
#include "engine/core/ZnShell.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/headless/HeadlessDriver.h"
#include "resources/resource.h"
#include "scores/ScoreKeys.h"
#include "tests/scores/LoopbackServers.h"
#include "tests/scores/ScoreTestGame.h"
#include "tools/scoreserver/ScoreRequest.h"

namespace {

using Clock = std::chrono::steady_clock;
using HIGHSCORE = ZnGameApp::HIGHSCORE;

const char kTable[] = "Normal";
const char kGame[] = "ScoreTest1.0";  // "Score Test", version 1.0

// Lets the dialog's timer fire until the status shows `text` (or `seconds`
// pass), as the 500 ms timer would, only sooner. A result (anything but
// "Sending Highscores...") is waited for until the run has ended too, with
// "Done" enabled: the worker writes its last status a moment before it
// ends, so a tick can show the result while the run still goes on.
ZnDialogScript& WaitForStatus(ZnDialogScript& script, const std::string& text, double seconds = 15)
{
    const bool result = text != "Sending Highscores...";
    return script.Do([text, seconds, result](CDialog& dlg) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        CString shown;
        bool ended = false;
        while (Clock::now() < end) {
            dlg.SendMessage(WM_TIMER, 0, 0);
            dlg.GetDlgItemText(IDC_HISCORE_STATUS, shown);
            ended = dlg.GetDlgItem(IDOK)->IsWindowEnabled();
            if (text == shown.c_str() && (ended || !result))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "status stayed \"" << shown.c_str() << "\"" << (ended ? "" : " (running)") << ", expected \""
                      << text << "\"";
    });
}

// Which of Done, Cancel, View Internet Scores and Try again are enabled.
std::string Buttons(const ZnDialogView& view)
{
    // One place per button in fixed order, "-" for disabled: after a refused send "D-VT" means all
    // but Cancel.
    std::string s;
    s += view.Control(IDOK).enabled ? "D" : "-";
    s += view.Control(IDCANCEL).enabled ? "C" : "-";
    s += view.Control(IDC_HISCORE_VIEW).enabled ? "V" : "-";
    s += view.Control(IDC_HISCORE_RETRY).enabled ? "T" : "-";
    return s;
}

// Each test points game.ini at a server with UseSite(), stores entries with Add(), queues the
// user's steps in a script and then calls Send(), which runs the dialog to its end. What the steps
// observed is checked after that.
class Submission : public testing::Test {
protected:
    void SetUp() override
    {
        m_root = std::filesystem::temp_directory_path() / ("zn_submit_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_root);
        // Set before the game is created; UseSite() writes its game.ini into this directory.
        setenv("ZN_ROOT_DIR", m_root.c_str(), 1);
        m_game = std::make_unique<ScoreTestGame>();
        m_game->ClearHighscoreTable(kTable);
        // The driver is one object for the whole process, so nothing from an earlier test may
        // count here.
        ZnHeadlessDriver::Get().Reset();
    }
    void TearDown() override
    {
        // Problems the driver noted fail the test here, even when its own checks passed.
        EXPECT_TRUE(ZnHeadlessDriver::Get().Problems().empty())
            << testing::PrintToString(ZnHeadlessDriver::Get().Problems());
        m_game.reset();
        std::filesystem::remove_all(m_root);
    }
    // Each call replaces the whole file, so it has to come before Send() and with both addresses
    // if both are needed.
    void UseSite(const std::string& site, const std::string& scores = "")
    {
        std::ofstream(m_root / "game.ini") << "[URLS]\nScoreSite=" << site << "\nHighscores=" << scores << "\n";
    }
    // The array is only working space; passing true stores the table in the registry, where the
    // dialog's run finds it.
    void Add(const char* name, int score)
    {
        HIGHSCORE entries[10];
        HIGHSCORE entry;
        entry.name = name;
        entry.score = score;
        m_game->AddHighscore(kTable, entry, entries, 10, true);
    }
    // Runs the dialog with `script`; returns its end code.
    int Send(ZnDialogScript script)
    {
        // The script has to be in place first, because the dialog runs from start to end inside
        // WWW_SendHighScoreTable.
        ZnHeadlessDriver::Get().Expect(IDD_INTERNET_HIGHSCORES, std::move(script));
        m_game->WWW_SendHighScoreTable(kTable);
        std::vector<ZnDialogView> closed = ZnHeadlessDriver::Get().Closed();
        // -2 stands for no dialog having closed at all, so it differs from IDOK and IDCANCEL.
        return closed.empty() ? -2 : closed.back().result;
    }

    std::filesystem::path m_root;
    std::unique_ptr<ScoreTestGame> m_game;
};

// The whole way at once: registry, dialog, request, real server, store and the page built from it,
// and last the button that opens the page.
TEST_F(Submission, TableReachesTheLeaderboardPage)
{
    RealScoreServer server;
    std::string page = server.Site() + "scoredb/highscores?game=" + kGame;
    UseSite(server.Site(), page);
    Add("Ann Lee", 1200);
    Add("R&D #1", 900);
    Add("Ren\xE9", 300);

    std::string atStart, atEnd;
    ZnDialogScript script;
    // The first look comes before any timer message, so only Cancel may be enabled yet.
    script.Inspect([&](const ZnDialogView& v) {
        atStart = Buttons(v);
        EXPECT_EQ(v.caption, "Internet Highscores");
    });
    WaitForStatus(script, "Completed.");
    script.Inspect([&](const ZnDialogView& v) { atEnd = Buttons(v); }).Click(IDC_HISCORE_VIEW).Click(IDOK);
    EXPECT_EQ(Send(script), IDOK);
    EXPECT_EQ(atStart, "-C--");
    EXPECT_EQ(atEnd, "D-V-");

    std::string board = server.Page(kGame);
    // "&" and "#" in a player's name each arrive as a dot, and the single byte E9 arrives as the
    // UTF-8 pair C3 A9.
    size_t ann = board.find("Ann Lee"), rd = board.find("R.D .1"), rene = board.find("Ren\xC3\xA9");
    ASSERT_NE(ann, std::string::npos) << board;
    ASSERT_NE(rd, std::string::npos) << board;
    ASSERT_NE(rene, std::string::npos) << board;
    // The page lists the best score first, the reverse of the order in the request.
    EXPECT_LT(ann, rd);
    EXPECT_LT(rd, rene);

    // Opening the page is recorded instead of shown; the last call must carry the address that
    // UseSite() wrote as Highscores.
    auto calls = ReadRecordedCalls(std::getenv("ZN_OPEN_RECORDER"));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().at(1), page);
}

// What the server receives: the entries lowest rank first, names encoded, the
// signature over the parameter text; no name adds a parameter.
TEST_F(Submission, RequestCarriesTheSignedEntryList)
{
    AnswerServer server(AnswerServer::Mode::Text, "OK");
    UseSite(server.Site());
    Add("Ann Lee", 1200);
    Add("R&D #1", 900);
    // This name imitates a second game parameter and the score and time of an entry. If its "&" or
    // "@" came through, the server would read parameters the player made up.
    Add("x&~game=Evil&y=5@20070101000000", 300);

    ZnDialogScript script;
    WaitForStatus(script, "Completed.").Click(IDOK);
    EXPECT_EQ(Send(script), IDOK);

    std::vector<std::string> targets = server.Targets();
    ASSERT_EQ(targets.size(), 1u);
    const std::string& target = targets[0];
    const std::string path = "/scoredb/ss1.php?~sig=";
    ASSERT_EQ(target.substr(0, path.size()), path);
    // The first "&" divides the query: the signature stands before it, the signed parameters after
    // it.
    std::string params = target.substr(target.find('&') + 1);
    std::string signature = target.substr(path.size(), target.find('&') - path.size());

    // "~game=ScoreTest1.0" has 18 characters; the next two, "&x", show that the entry with 300,
    // the lowest, comes first.
    ASSERT_EQ(params.substr(0, 20), "~game=ScoreTest1.0&x");
    EXPECT_NE(params.find("&R.D%20.1=900@"), std::string::npos) << params;
    EXPECT_LT(params.find("R.D%20.1"), params.find("Ann%20Lee=1200@"));
    // The hash runs over the key head, the parameters in their encoded form and the key tail,
    // without the signature itself.
    ZnString signedText = ZnString(zn_score_keys::kSignHead) + params.c_str() + zn_score_keys::kSignTail;
    EXPECT_EQ(signature, CMD5Checksum::GetMD5(reinterpret_cast<const BYTE*>(signedText.c_str()),
                                              signedText.GetLength())
                             .c_str());

    // The server's own parser must accept the same query; an empty result means no error.
    ScoreSubmission got;
    ASSERT_EQ(ParseScoreRequest(target.substr(target.find('?') + 1), DefaultScoreServerSettings().keys, {}, got), "");
    EXPECT_EQ(got.game, kGame);
    ASSERT_EQ(got.entries.size(), 3u);
    // "&" and "@" have become dots, while "~" and "=" stay, so the whole text is still one name.
    EXPECT_EQ(got.entries[0].name, "x.~game=Evil.y=5.20070101000000");
    EXPECT_EQ(got.entries[0].score, 300);
    EXPECT_EQ(got.entries[1].name, "R.D .1");
    EXPECT_EQ(got.entries[2].name, "Ann Lee");
}

// The game identity: name without spaces, two fields of the version, and the
// flag; control characters and other bytes in names arrive as they were.
TEST_F(Submission, IdentityAndOddNamesReachTheServer)
{
    AnswerServer server(AnswerServer::Mode::Text, "OK");
    UseSite(server.Site());
    m_game->SetVersion("1.2.0.5");
    m_game->Put("Quillmar", DWORD{1});
    Add("Tab\tBell\a", 7);
    Add("M\xFCller+Co", 6);
    Add("\xCE\xA9mega \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAE", 5);

    ZnDialogScript script;
    WaitForStatus(script, "Completed.").Click(IDOK);
    EXPECT_EQ(Send(script), IDOK);
    m_game->Delete("Quillmar");

    std::vector<std::string> targets = server.Targets();
    ASSERT_EQ(targets.size(), 1u);
    ScoreSubmission got;
    ASSERT_EQ(ParseScoreRequest(targets[0].substr(targets[0].find('?') + 1), DefaultScoreServerSettings().keys, {},
                                got),
              "");
    EXPECT_EQ(got.game, "ScoreTest1.2Quillmar");
    ASSERT_EQ(got.entries.size(), 3u);
    EXPECT_EQ(got.entries[0].name, "\xCE\xA9mega \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAE");
    EXPECT_EQ(got.entries[1].name, "M\xC3\xBCller+Co");
    EXPECT_EQ(got.entries[2].name, "Tab\tBell\a");
    // Sent as UTF-8, byte by byte percent-encoded.
    EXPECT_NE(targets[0].find("M%C3%BCller+Co=6@"), std::string::npos) << targets[0];
}

// Names and games with bytes an address cannot carry as they are. A verifier
// that knows nothing of the encoding hashes the query after its first "&" as
// it arrived; the server then reads back what the game had.
struct WireCase {
    const char* game;
    const char* player;  // UTF-8, or the single bytes of earlier builds
    const char* storedGame;
    const char* storedName;  // UTF-8
};

class SubmissionWire : public Submission, public testing::WithParamInterface<WireCase> {};

TEST_P(SubmissionWire, SignatureCoversTheQueryAsItArrives)
{
    const WireCase& c = GetParam();
    // Takes the place of the game from SetUp. Another name can mean another registry key, so the
    // table is cleared for this game too, and again after the send because TearDown leaves the
    // registry alone.
    m_game = std::make_unique<ScoreTestGame>(c.game);
    m_game->ClearHighscoreTable(kTable);
    AnswerServer server(AnswerServer::Mode::Text, "OK");
    UseSite(server.Site());
    Add(c.player, 100);

    ZnDialogScript script;
    WaitForStatus(script, "Completed.").Click(IDOK);
    EXPECT_EQ(Send(script), IDOK);
    m_game->ClearHighscoreTable(kTable);

    std::vector<std::string> targets = server.Targets();
    ASSERT_EQ(targets.size(), 1u);
    const std::string& target = targets[0];
    // Allowed are the bytes 0x21 to 0x7E without the listed characters. The range is tested first,
    // so a zero byte never reaches strchr, which would find the terminator.
    for (unsigned char byte : target)
        EXPECT_TRUE(byte > 0x20 && byte < 0x7F && !std::strchr("\"<>\\^`{|}#", byte)) << target;
    const std::string sigKey = "/scoredb/ss1.php?~sig=";
    ASSERT_EQ(target.substr(0, sigKey.size()), sigKey);
    size_t amp = target.find('&');
    // Nothing is decoded before hashing. Signing the plain text and encoding it afterwards would
    // fail here for any name that needs encoding.
    std::string received = std::string(zn_score_keys::kSignHead) + target.substr(amp + 1) + zn_score_keys::kSignTail;
    EXPECT_EQ(target.substr(sigKey.size(), amp - sigKey.size()), Md5Hex(received)) << target;

    ScoreSubmission got;
    ASSERT_EQ(ParseScoreRequest(target.substr(target.find('?') + 1), DefaultScoreServerSettings().keys, {}, got), "");
    EXPECT_EQ(got.game, c.storedGame);
    ASSERT_EQ(got.entries.size(), 1u);
    EXPECT_EQ(got.entries[0].name, c.storedName);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SubmissionWire,
    testing::Values(WireCase{"Score Test", "Zo\xEB", "ScoreTest1.0", "Zo\xC3\xAB"},
                    WireCase{"Score Test", "Jos\xE9 & \xC5sa", "ScoreTest1.0", "Jos\xC3\xA9 . \xC3\x85sa"},
                    WireCase{"Score Test", "{Bob}", "ScoreTest1.0", "{Bob}"},
                    WireCase{"Mahjong & Friends", "Ann", "Mahjong&Friends1.0", "Ann"},
                    WireCase{"Gem #1", "Ann", "Gem#11.0", "Ann"},
                    WireCase{"100% Fun", "Ann", "100%Fun1.0", "Ann"},
                    WireCase{"Spiel f\xFCr Zo\xEB", "\x80uro \xF0\x9F\x8E\xAE", "Spielf\xC3\xBCrZo\xC3\xAB" "1.0",
                             "\xE2\x82\xAC" "uro \xF0\x9F\x8E\xAE"},
                    WireCase{"\xE6\x97\xA5\xE6\x9C\xAC Quest", "\xCE\xA9mega", "\xE6\x97\xA5\xE6\x9C\xAC" "Quest1.0",
                             "\xCE\xA9mega"}));

TEST_F(Submission, RefusedSignatureOffersTryAgainWhichRepeatsTheRun)
{
    // The server checks with other keys than the game signs with, so it refuses every send, the
    // repeated one as well.
    RealScoreServer server(SignKeys{"OtherHead", "OtherTail"});
    UseSite(server.Site());
    Add("Ann", 5);

    std::string failed, retrying;
    ZnDialogScript script;
    WaitForStatus(script, "Send failed.");
    script.Inspect([&](const ZnDialogView& v) { failed = Buttons(v); }).Click(IDC_HISCORE_RETRY);
    // No timer message is sent between the click and this look: the click itself must put the
    // buttons back to those of a running send.
    script.Inspect([&](const ZnDialogView& v) { retrying = Buttons(v); });
    WaitForStatus(script, "Send failed.").Click(IDOK);
    EXPECT_EQ(Send(script), IDOK);
    EXPECT_EQ(failed, "D-VT");
    EXPECT_EQ(retrying, "-C--");
    // Neither of the two refused sends may have left an entry in the store.
    EXPECT_NE(server.Page(kGame).find("No scores yet."), std::string::npos);
}

// The port was free a moment ago and nobody listens on it, so the attempt is refused at once
// instead of hanging.
TEST_F(Submission, ServerDownIsAConnectionFailure)
{
    UseSite("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/");
    Add("Ann", 5);
    std::string buttons;
    ZnDialogScript script;
    WaitForStatus(script, "Connection failed.");
    script.Inspect([&](const ZnDialogView& v) { buttons = Buttons(v); }).Click(IDOK);
    EXPECT_EQ(Send(script), IDOK);
    EXPECT_EQ(buttons, "D-V-");  // no Try again: it needs a new call
}

// Without an entry the run ends before any score request; the server is up only to show that none
// arrives.
TEST_F(Submission, EmptyTableSendsNothing)
{
    AnswerServer server(AnswerServer::Mode::Text, "OK");
    UseSite(server.Site());
    ZnDialogScript script;
    WaitForStatus(script, "Failed to retrieve local highscore table...").Click(IDOK);
    EXPECT_EQ(Send(script), IDOK);
    EXPECT_TRUE(server.Targets().empty());
}

// `text` and `hugeBytes` go to the AnswerServer, which uses `hugeBytes` only in Huge mode;
// `status` is the line the dialog must end on.
struct AnswerCase {
    AnswerServer::Mode mode;
    const char* text;
    size_t hugeBytes;
    const char* status;
};

class SubmissionAnswers : public Submission, public testing::WithParamInterface<AnswerCase> {};

TEST_P(SubmissionAnswers, JudgeTheAnswer)
{
    const AnswerCase& c = GetParam();
    AnswerServer server(c.mode, c.text, c.hugeBytes);
    UseSite(server.Site());
    Add("Ann", 5);
    ZnDialogScript script;
    // More time than usual, because an endless answer is over only when the game itself gives up
    // on it.
    WaitForStatus(script, c.status, 40).Click(IDOK);
    EXPECT_EQ(Send(script), IDOK);
    // The local table is untouched whatever came back.
    HIGHSCORE entries[2];
    m_game->LoadHighScoreTable(kTable, entries, 2);
    EXPECT_EQ(entries[0].score, 5);
    EXPECT_EQ(entries[0].name, "Ann");
}

// White space before the answer is skipped, then a capital "OK" must follow; what comes after it
// does not matter. The answer must also arrive whole and in reasonable size: Huge starts with "OK"
// and CutOff sends it as 2 of 100 promised bytes, yet both fail.
INSTANTIATE_TEST_SUITE_P(
    Table, SubmissionAnswers,
    testing::Values(AnswerCase{AnswerServer::Mode::Text, " \r\n\t OK, stored 1", 0, "Completed."},
                    AnswerCase{AnswerServer::Mode::Text, "OK", 0, "Completed."},
                    AnswerCase{AnswerServer::Mode::Text, "ok", 0, "Send failed."},
                    AnswerCase{AnswerServer::Mode::Text, "", 0, "Send failed."},
                    AnswerCase{AnswerServer::Mode::Text, "O", 0, "Send failed."},
                    AnswerCase{AnswerServer::Mode::Text, "bad signature", 0, "Send failed."},
                    AnswerCase{AnswerServer::Mode::Huge, "", 8u << 20, "Send failed."},
                    AnswerCase{AnswerServer::Mode::Endless, "  ", 0, "Send failed."},
                    AnswerCase{AnswerServer::Mode::CutOff, "OK", 0, "Send failed."}));

// Cancel during a request the server holds: the request is aborted and the
// worker has ended before Cancel returns, well within its one second.
TEST_F(Submission, CancelEndsASlowRequestWithinOneSecond)
{
    // Nothing in this test calls Release(), so the request stays held until the server is
    // destroyed; only an abort from the game's side can end it sooner.
    AnswerServer server(AnswerServer::Mode::Slow, "OK");
    UseSite(server.Site());
    Add("Ann", 5);

    // The steps below fill these by reference while Send() runs, so they are read only after it
    // has returned.
    Clock::time_point pressed, returned;
    std::string afterEnter, afterCancel, shown;
    ZnDialogScript script;
    WaitForStatus(script, "Sending Highscores...");
    // Waiting for the request to arrive makes sure that Cancel meets the send itself and not the
    // connection check before it.
    script.Do([&](CDialog&) { EXPECT_TRUE(server.WaitForRequest(10)); })
        // "Done" pressed anyway (the default button): no end while the worker runs.
        .Do([](CDialog& dlg) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); })
        .Inspect([&](const ZnDialogView& v) { afterEnter = Buttons(v); })
        .Do([&](CDialog&) { pressed = Clock::now(); })
        .Click(IDCANCEL)
        .Do([&](CDialog&) { returned = Clock::now(); })
        .Inspect([&](const ZnDialogView& v) {
            // Taken before the next timer message: the click has already written "Cancelling..."
            // and enabled Done, while the final text comes with the timer.
            afterCancel = Buttons(v);
            shown = v.Control(IDC_HISCORE_STATUS).text;
        });
    WaitForStatus(script, "Send canceled.").Click(IDOK);
    EXPECT_EQ(Send(script), IDOK);

    // The press on Done had no effect: the dialog is still open and only Cancel is enabled.
    EXPECT_EQ(afterEnter, "-C--");
    EXPECT_EQ(shown, "Cancelling...");
    EXPECT_EQ(afterCancel, "D---");  // Done at once: the worker has ended
    EXPECT_LT(std::chrono::duration<double>(returned - pressed).count(), 1.0);
}

// Cancel while the connection check hangs: the worker ends without a word
// of its own, and the dialog reports the cancel.
TEST_F(Submission, CancelDuringTheConnectionCheck)
{
    // Connection attempts get no answer here, neither accepted nor refused, so the check would
    // wait for its own time limit.
    StalledListener stalled;
    UseSite(stalled.Site());
    Add("Ann", 5);
    Clock::time_point pressed, returned;
    std::string atCancel;
    ZnDialogScript script;
    // Gives the worker time to get stuck in the attempt. No timer message is sent meanwhile, which
    // is why the status still has its first text.
    script.Do([](CDialog&) { std::this_thread::sleep_for(std::chrono::milliseconds(300)); })
        .Inspect([&](const ZnDialogView& v) { atCancel = v.Control(IDC_HISCORE_STATUS).text; })
        .Do([&](CDialog&) { pressed = Clock::now(); })
        .Click(IDCANCEL)
        .Do([&](CDialog&) { returned = Clock::now(); });
    std::string atEnd;
    // The timer messages sent here let the dialog notice the ended worker, which also enables the
    // View button.
    WaitForStatus(script, "Send canceled.");
    script.Inspect([&](const ZnDialogView& v) { atEnd = Buttons(v); }).Click(IDOK);
    EXPECT_EQ(Send(script), IDOK);
    EXPECT_EQ(atEnd, "D-V-");  // no "Try again": the worker wrote no failure
    EXPECT_EQ(atCancel, "Connecting to internet...");  // the template's text: the timer has not fired yet
    EXPECT_LT(std::chrono::duration<double>(returned - pressed).count(), 1.0);
}

// Escape normally means Cancel. Once the run is complete it must neither close the dialog nor
// replace the result, so the click on Done still finds the dialog and ends it with IDOK.
TEST_F(Submission, CancelAfterTheRunChangesNothing)
{
    AnswerServer server(AnswerServer::Mode::Text, "OK");
    UseSite(server.Site());
    Add("Ann", 5);
    std::string shown;
    ZnDialogScript script;
    WaitForStatus(script, "Completed.");
    script.Key(VK_ESCAPE).Inspect([&](const ZnDialogView& v) { shown = v.Control(IDC_HISCORE_STATUS).text; }).Click(IDOK);
    EXPECT_EQ(Send(script), IDOK);
    EXPECT_EQ(shown, "Completed.");
}

}  // namespace
