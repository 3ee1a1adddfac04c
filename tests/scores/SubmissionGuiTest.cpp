// One real run of the "Internet Highscores" dialog in a window (FLTK back end
// under the test display, the Win32 one under Wine): the table goes to the score server on loopback,
// and the user's click on "Done" is a real mouse click sent with xdotool.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/realuser/HostShell.h"
#include "tests/scores/ScoreSite.h"
#include "tests/scores/ScoreTestGame.h"
#include "tests/support/Environment.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Output(const std::string& command) { return RunOnHost(command); }

// Whether a window of this process named exactly `name` is shown (mapped).
// Names are compared one by one: a search by name misses the game window's
// name, which is stored as UTF-8.
bool Shown(const std::string& name)
{
    std::istringstream ids(Output("xdotool search --onlyvisible " + ThisProcessWindows() + " 2>/dev/null"));
    for (std::string id; ids >> id;)
        if (Output("xdotool getwindowname " + id + " 2>/dev/null") == name)
            return true;
    return false;
}

// Waits up to 10 s for `condition`.
template <class Condition>
bool WaitFor(Condition condition)
{
    for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
}

// In full screen the game's window would cover the dialog: it is hidden
// while the dialog is up and shown again (minimised, which a desktop with a
// window manager shows as an icon) once it has gone. In a window it stays.
// A game installation whose game.ini points at a real score server on
// loopback; real windows need a display and xdotool.
class SubmissionGui : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display";
        if (Output("command -v xdotool").empty())
            GTEST_SKIP() << "xdotool is not installed";
        ASSERT_FALSE(server.Site().empty()) << "no score server (./dev windows-test starts one)";
        root = std::filesystem::temp_directory_path() / ("zn_submit_gui_" + std::to_string(getpid()));
        std::filesystem::create_directories(root);
        zntest::SetEnvironment("ZN_ROOT_DIR", root.string().c_str());
        std::ofstream(root / "game.ini") << "[URLS]\nScoreSite=" << server.Site() << "\n";
    }
    void TearDown() override
    {
        zntest::SetEnvironment("ZN_WINDOWED", nullptr);
        if (!root.empty())
            std::filesystem::remove_all(root);
    }
    TestScoreSite server;
    std::filesystem::path root;
};

TEST_F(SubmissionGui, AFullScreenGameWindowMakesWayForTheDialog)
{
    for (const bool fullScreen : {true, false}) {
        zntest::SetEnvironment("ZN_WINDOWED", fullScreen ? nullptr : "1");
        ScoreTestGame game("Score Screen Test");
        ASSERT_TRUE(game.Init()) << fullScreen;
        game.ClearHighscoreTable("Normal");
        ZnGameApp::HIGHSCORE entries[10], entry;
        entry.name = "Screen Player";
        entry.score = fullScreen ? 11 : 12;
        game.AddHighscore("Normal", entry, entries, 10, true);
        ASSERT_TRUE(WaitFor([] { return Shown("Score Screen Test"); })) << fullScreen;

        bool shownWithTheDialog = true;
        std::atomic<bool> done{false};
        std::thread user([&] {
            if (!WaitFor([] { return Shown("Internet Highscores"); }))
                return;
            // The game window is hidden at once, before the dialog shows.
            shownWithTheDialog = Shown("Score Screen Test");
            const std::string click =
                "w=$(xdotool search --onlyvisible --name '^Internet Highscores$' | head -n 1); [ -n \"$w\" ] || exit 1; "
                "eval \"$(xdotool getwindowgeometry --shell \"$w\")\"; "
                "xdotool mousemove --window \"$w\" $((WIDTH * 241 / 275)) $((HEIGHT * 98 / 107)) click 1";
            // "Done" takes the click once the table is sent.
            for (auto end = Clock::now() + std::chrono::seconds(30); !done && Clock::now() < end;) {
                Output("(" + click + ") >/dev/null 2>&1");
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
        });
        game.WWW_SendHighScoreTable("Normal");
        done = true;
        user.join();
        EXPECT_EQ(shownWithTheDialog, !fullScreen) << (fullScreen ? "full screen" : "window");
        EXPECT_TRUE(WaitFor([] { return Shown("Score Screen Test"); })) << "the game window is back";
        game.Uninit();
    }
}

TEST_F(SubmissionGui, SendsInARealWindow)
{
    ScoreTestGame game("Score Gui Test");
    game.ClearHighscoreTable("Normal");
    ZnGameApp::HIGHSCORE entries[10], entry;
    entry.name = "Window Player";
    entry.score = 4242;
    game.AddHighscore("Normal", entry, entries, 10, true);

    // The "user": once the server has the entry (and the dialog has had time
    // to show "Completed." and enable Done), click Done until the dialog has
    // gone.
    std::atomic<bool> done{false};
    // A path for the host's shell (Unix, also under Wine).
    const std::string shot =
        std::string(std::getenv("ZN_BINARY_DIR") ? std::getenv("ZN_BINARY_DIR") : ".") + "/scores_submission_gui.png";
    std::thread user([&] {
        auto end = Clock::now() + std::chrono::seconds(30);
        while (!done && Clock::now() < end && server.Page("ScoreGuiTest1.0").find("Window Player") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // two timer ticks
        // A click in the middle of "Done" (212, 91, 58, 14 of 275 x 107 dialog units).
        std::string window = "$(xdotool search --name 'Internet Highscores' | head -n 1)";
        Output("w=" + window + "; [ -n \"$w\" ] && import -window \"$w\" '" + shot + "' 2>/dev/null");
        std::string click = "w=" + window + "; [ -n \"$w\" ] || exit 1; eval \"$(xdotool getwindowgeometry --shell \"$w\")\"; "
                            "xdotool mousemove --window \"$w\" $((WIDTH * 241 / 275)) $((HEIGHT * 98 / 107)) click 1";
        while (!done && Clock::now() < end) {
            Output("(" + click + ") >/dev/null 2>&1");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
    auto started = Clock::now();
    game.WWW_SendHighScoreTable("Normal");
    done = true;
    user.join();

    EXPECT_LT(std::chrono::duration<double>(Clock::now() - started).count(), 30.0);
    EXPECT_NE(server.Page("ScoreGuiTest1.0").find("Window Player"), std::string::npos);
}

}  // namespace
