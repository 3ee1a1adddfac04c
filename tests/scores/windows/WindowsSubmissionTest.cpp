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
    for (auto [name, score] : {std::pair{"Zo\xC3\xAB", 1500}, std::pair{"Ann Lee", 700}}) {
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
    const size_t zoe = page.find("Zo\xC3\xAB"), ann = page.find("Ann Lee");
    ASSERT_NE(zoe, std::string::npos) << page;
    ASSERT_NE(ann, std::string::npos) << page;
    EXPECT_LT(zoe, ann);
    std::filesystem::remove_all(root);
}

}  // namespace
