// A table sent from the Windows build reaches the project's score server
// (the Linux one, on loopback, started by the test runner: its site is in
// $ZN_SCORE_SERVER_SITE) and is stored: the leaderboard page shows it.
// (No <windows.h> here: the dialog framework has its own window layer.)
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/GenericHTTPClient.h"
#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/headless/HeadlessDriver.h"
#include "resources/resource.h"
#include "tests/scores/ScoreTestGame.h"

namespace {

using Clock = std::chrono::steady_clock;
using HIGHSCORE = ZnGameApp::HIGHSCORE;

TEST(WindowsSubmission, ATableReachesTheScoreServer)
{
    const char* site = std::getenv("ZN_SCORE_SERVER_SITE");
    ASSERT_TRUE(site && *site) << "run by ./dev windows-test, which starts the score server";
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zn_submit_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root);
    ASSERT_EQ(_putenv_s("ZN_ROOT_DIR", root.string().c_str()), 0);
    std::ofstream(root / "game.ini") << "[URLS]\nScoreSite=" << site << "\n";

    ScoreTestGame game("Windows Score Test");
    game.SetVersion("2.5");
    game.ClearHighscoreTable("Normal");
    HIGHSCORE entries[10];
    // Names in several scripts, and one in the single bytes earlier builds
    // kept: the server's page shows each in UTF-8.
    const std::pair<const char*, int> names[] = {{"Zo\xC3\xAB", 1500}, {"\xCE\xA9mega", 1200},
                                                 {"\xE6\x97\xA5\xE6\x9C\xAC", 1100}, {"Ren\xE9", 900},
                                                 {"\xF0\x9F\x8E\xAE", 800}, {"Ann Lee", 700}};
    for (auto [name, score] : names) {
        HIGHSCORE entry;
        entry.name = name;
        entry.score = score;
        game.AddHighscore("Normal", entry, entries, 10, true);
    }

    // The dialog's timer fires until the status says the table is in.
    std::string status;
    ZnDialogScript script;
    script.Do([&status](CDialog& dlg) {
        const auto end = Clock::now() + std::chrono::seconds(30);
        CString shown;
        while (Clock::now() < end && std::string(shown.c_str()) != "Completed.") {
            dlg.SendMessage(WM_TIMER, 0, 0);
            dlg.GetDlgItemText(IDC_HISCORE_STATUS, shown);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        status = shown.c_str();
    });
    script.Click(IDOK);
    ZnHeadlessDriver::Get().Expect(IDD_INTERNET_HIGHSCORES, std::move(script));
    game.WWW_SendHighScoreTable("Normal");
    EXPECT_EQ(status, "Completed.");
    EXPECT_TRUE(ZnHeadlessDriver::Get().Problems().empty());

    GenericHTTPClient http;
    ASSERT_TRUE(http.Request((std::string(site) + "scoredb/highscores?game=WindowsScoreTest2.5").c_str()))
        << http.LastError().c_str();
    const std::string page(http.QueryHTTPResponse(), http.QueryHTTPResponseLength());
    size_t previous = 0;
    for (const char* shown : {"Zo\xC3\xAB", "\xCE\xA9mega", "\xE6\x97\xA5\xE6\x9C\xAC", "Ren\xC3\xA9",
                              "\xF0\x9F\x8E\xAE", "Ann Lee"}) {
        const size_t at = page.find(shown);
        ASSERT_NE(at, std::string::npos) << shown << "\n" << page;
        EXPECT_LT(previous, at) << shown;
        previous = at;
    }
    std::filesystem::remove_all(root);
}

}  // namespace
