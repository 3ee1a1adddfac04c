// With a proxy in the player's Internet settings, the Windows build sends its
// connection check and its table through that proxy to the score server
// ($ZN_SCORE_SERVER_SITE, started by ./dev windows-test), and a proxy that
// refuses connections ends the submission with "Connection failed.". The
// setting is the whole user's, so this test runs alone (RUN_SERIAL).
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
#include "tests/scores/windows/LoopbackProxy.h"

namespace {

using Clock = std::chrono::steady_clock;
using HIGHSCORE = ZnGameApp::HIGHSCORE;

// Runs "Internet Highscores" for `table` until its status is final, clicks
// "Done" and returns that status.
std::string Submit(ScoreTestGame& game, const char* table)
{
    std::string status;
    ZnDialogScript script;
    script.Do([&status](CDialog& dlg) {
        const auto end = Clock::now() + std::chrono::seconds(30);
        CString shown;
        auto busy = [&shown] {
            const std::string text = shown.c_str();
            return text.empty() || text == "Connecting to Internet..." || text == "Connecting to internet..." ||
                   text == "Sending Highscores...";
        };
        while (Clock::now() < end && busy()) {
            dlg.SendMessage(WM_TIMER, 0, 0);
            dlg.GetDlgItemText(IDC_HISCORE_STATUS, shown);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        status = shown.c_str();
    });
    script.Click(IDOK);
    ZnHeadlessDriver::Get().Expect(IDD_INTERNET_HIGHSCORES, std::move(script));
    game.WWW_SendHighScoreTable(table);
    EXPECT_TRUE(ZnHeadlessDriver::Get().Problems().empty());
    return status;
}

class WindowsProxy : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* site = std::getenv("ZN_SCORE_SERVER_SITE");
        ASSERT_TRUE(site && *site) << "run by ./dev windows-test, which starts the score server";
        m_site = site;
        m_root = std::filesystem::temp_directory_path() / ("zn_proxy_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_root);
        ASSERT_EQ(_putenv_s("ZN_ROOT_DIR", m_root.string().c_str()), 0);
        std::ofstream(m_root / "game.ini") << "[URLS]\nScoreSite=" << m_site << "\n";
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    std::string m_site;
    std::filesystem::path m_root;
};

TEST_F(WindowsProxy, TheTableGoesThroughTheUsersProxy)
{
    LoopbackProxy proxy;
    UserProxySetting setting(proxy.Address());
    ASSERT_TRUE(setting.Ok());

    ScoreTestGame game("Proxy Test");
    game.SetVersion("1.0");
    game.ClearHighscoreTable("Normal");
    HIGHSCORE entries[10];
    HIGHSCORE entry;
    entry.name = "\xCE\xA9mega";
    entry.score = 900;
    game.AddHighscore("Normal", entry, entries, 10, true);

    EXPECT_EQ(Submit(game, "Normal"), "Completed.");
    const std::vector<std::string> seen = proxy.Requests();
    std::string all;
    for (const std::string& line : seen)
        all += line + "\n";
    ASSERT_GE(seen.size(), 2u) << all;
    EXPECT_EQ(seen.front().rfind("HEAD ", 0), 0u) << all;  // the connection check
    EXPECT_NE(all.find("GET "), std::string::npos) << all;
    EXPECT_NE(all.find("scoredb/ss1.php"), std::string::npos) << all;  // the table itself
    GenericHTTPClient http;
    ASSERT_TRUE(http.Request((m_site + "scoredb/highscores?game=ProxyTest1.0").c_str())) << http.LastError().c_str();
    EXPECT_NE(std::string(http.QueryHTTPResponse(), http.QueryHTTPResponseLength()).find("\xCE\xA9mega"),
              std::string::npos);

    // A proxy that refuses: the site cannot be reached.
    proxy.Refuse();
    EXPECT_EQ(Submit(game, "Normal"), "Connection failed.");
}

}  // namespace
