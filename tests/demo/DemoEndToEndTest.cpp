// Gem Catcher from start to leaderboard, as a player meets it, under the test
// display: the start dialog in a real window, "Play Now!" clicked with the
// mouse, Enter and the Pause key pressed in the game window, the computer
// playing to game over, the options and keyboard dialogs opened from the
// high-score screen, U pressed to send the table to a real score server
// (tools/scoreserver) on loopback, "View Internet Scores" clicked, T for the
// title and Esc to leave. Every input is a real X event (xdotool). A
// screenshot of each step goes to demo-e2e/ in the build folder, where
// ./dev screenshots takes the documentation's pictures from.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ZnReg.h"
#include "engine/core/ZnShell.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The output of a shell command (xdotool's answers), trimmed.
std::string Output(const std::string& command)
{
    std::string text;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        ::pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// A child process with its own environment additions; killed when dropped.
class Child {
public:
    Child(const std::string& exe, const std::vector<std::string>& args, const std::vector<std::string>& env,
          const fs::path& output)
    {
        m_pid = ::fork();
        if (m_pid == 0) {
            for (const std::string& e : env)
                ::putenv(const_cast<char*>(e.c_str()));
            const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            std::vector<char*> argv{const_cast<char*>(exe.c_str())};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(exe.c_str(), argv.data());
            ::_exit(127);
        }
    }
    ~Child()
    {
        if (m_pid > 0 && !m_done) {
            ::kill(m_pid, SIGTERM);
            Wait(5s);
            if (!m_done)
                ::kill(m_pid, SIGKILL), Wait(5s);
        }
    }
    // The exit status once the child has ended within `limit`, else -1.
    int Wait(std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!m_done && std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_done = true;
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            } else {
                std::this_thread::sleep_for(50ms);
            }
        }
        return m_done ? m_status : -1;
    }
    bool Running() { return Wait(0ms) == -1; }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    bool m_done = false;
    int m_status = -1;
};

template <class Condition>
bool WaitFor(Condition condition, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return condition();
}

// The shown X window of process `pid` whose whole name is `name`, or "".
// (Searching by name misses windows whose name is stored as UTF-8, as SDL's
// is once FLTK has set up the display's atoms.)
std::string FindWindow(pid_t pid, const std::string& name)
{
    std::istringstream ids(Output("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"));
    for (std::string id; ids >> id;)
        if (Output("xdotool getwindowname " + id + " 2>/dev/null") == name)
            return id;
    return "";
}

// Dialog units of the 8-point dialog font (6 x 13 base units) to pixels.
int DialogX(double units) { return int(units * 6 / 4 + 0.5); }
int DialogY(double units) { return int(units * 13 / 8 + 0.5); }

class DemoEndToEnd : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display";
        if (std::system("command -v xdotool >/dev/null && command -v import >/dev/null") != 0)
            GTEST_SKIP() << "needs xdotool and ImageMagick's import";
        m_home = fs::temp_directory_path() / ("zn-demo-e2e-" + std::to_string(::getpid()));
        fs::remove_all(m_home);
        fs::create_directories(m_home / "root");
        fs::create_directories(m_home / "data");
        m_shots = fs::path(ZN_TEST_OUTPUT_DIR) / "demo-e2e";
        fs::create_directories(m_shots);

        // The game's installation: what the build put beside the executable.
        const fs::path built = fs::path(ZNDEMO_EXE).parent_path();
        for (const auto& entry : fs::directory_iterator(built)) {
            const std::string name = entry.path().filename().string();
            if (name == "CMakeFiles" || name == "zndemo" || name.ends_with(".cmake"))
                continue;
            fs::copy(entry.path(), m_home / "root" / name, fs::copy_options::recursive);
        }
    }

    void TearDown() override
    {
        if (!m_home.empty() && !HasFailure())
            fs::remove_all(m_home);
    }

    // Saves window `id` into `file` once it is drawn: two pictures in a row
    // the same (a window just shown may not be painted yet). True when a
    // picture was written.
    static bool SteadyPicture(const std::string& id, const fs::path& file)
    {
        const fs::path before = file.string() + ".before.png";
        const auto capture = [&](const fs::path& to) {
            fs::remove(to);
            std::system(("import -window " + id + " " + Quote(to.string()) + " 2>/dev/null").c_str());
            return fs::exists(to) && fs::file_size(to) > 0 ? ReadText(to) : std::string();
        };
        std::string last = capture(before);
        const bool steady = WaitFor(
            [&] {
                const std::string now = capture(file);
                const bool same = !now.empty() && now == last;
                last = now;
                return same;
            },
            5s);
        fs::remove(before);
        return steady || (fs::exists(file) && fs::file_size(file) > 0);
    }

    // Saves window `id` as step `name`; true when the picture was written.
    bool Shot(const std::string& id, const std::string& name)
    {
        return SteadyPicture(id, m_shots / (name + ".png"));
    }

    // Waits until window `id` is drawn, so that a click reaches its controls.
    bool Drawn(const std::string& id) { return SteadyPicture(id, m_home / "drawn.png"); }

    // Real input: the window gets the keyboard focus, then X test events.
    static void Key(const std::string& id, const std::string& key)
    {
        std::system(("xdotool windowfocus --sync " + id + " key " + key + " >/dev/null 2>&1").c_str());
    }
    static void Click(const std::string& id, int x, int y)
    {
        std::system(("xdotool mousemove --sync --window " + id + " " + std::to_string(x) + " " +
                     std::to_string(y) + " click 1 >/dev/null 2>&1")
                        .c_str());
    }

    // Whether the keyboard settings' list of actions (template 1001: 12, 26,
    // 96 x 86) shows any text: an empty list is white inside its border.
    bool ActionsListed(const std::string& keyboard, const std::string& name)
    {
        if (!Shot(keyboard, name))
            return false;
        const std::string crop = std::to_string(DialogX(96) - 24) + "x" + std::to_string(DialogY(86) - 8) + "+" +
                                 std::to_string(DialogX(12) + 4) + "+" + std::to_string(DialogY(26) + 4);
        const std::string darkest = Output("convert " + Quote((m_shots / (name + ".png")).string()) + " -crop " + crop +
                                           " -colorspace Gray -format '%[fx:minima]' info: 2>/dev/null");
        return !darkest.empty() && std::atof(darkest.c_str()) < 0.5;
    }

    bool TraceHas(const std::string& line) const
    {
        return ReadText(m_home / "trace.log").find(line + "\n") != std::string::npos;
    }

    fs::path m_home;
    fs::path m_shots;
};

TEST_F(DemoEndToEnd, FromTheStartDialogToTheLeaderboard)
{
    // The score server, on a free loopback port it reports; the demo is built
    // with the repository's signing texts.
    Child server(ZN_SCORESERVER_EXE,
                 {"--port", "0", "--store", (m_home / "scores.db").string(), "--allow-default-keys"}, {},
                 m_home / "server.log");
    int port = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::string log = ReadText(m_home / "server.log");
            const auto at = log.find("listening on 127.0.0.1:");
            if (at != std::string::npos)
                port = std::atoi(log.c_str() + at + 23);
            return port > 0;
        },
        10s))
        << ReadText(m_home / "server.log");
    const std::string site = "http://127.0.0.1:" + std::to_string(port) + "/";
    const std::string page = site + "scoredb/highscores?game=GemCatcher1.0";
    {
        // The installation's game.ini, pointed at this server.
        std::string ini = ReadText(m_home / "root" / "game.ini");
        std::ostringstream urls;
        urls << "[URLS]\nScoreSite=" << site << "\nHighscores=" << page << "\n";
        ini = ini.substr(0, ini.find("[URLS]")) + urls.str();
        std::ofstream(m_home / "root" / "game.ini") << ini;
    }

    const fs::path registry = m_home / "registry.db";
    const fs::path opened = m_home / "opened.log";
    Child game(ZNDEMO_EXE, {},
               {"ZN_ROOT_DIR=" + (m_home / "root").string() + "/", "ZN_DATA_DIR=" + (m_home / "data").string() + "/",
                "ZN_REGISTRY=" + registry.string(), "ZN_OPEN_RECORDER=" + opened.string(),
                "ZN_DEMO_TRACE=" + (m_home / "trace.log").string(), "ZN_DEMO_AUTOPLAY=1", "ZN_WINDOWED=1",
                "ZN_DIALOG_BACKEND=fltk", "SDL_AUDIODRIVER=dummy"},
               m_home / "game.log");

    // 1. The start dialog, then "Play Now!" (template 138: 7, 97, 201 x 24) with the mouse.
    std::string start;
    ASSERT_TRUE(WaitFor([&] { return !(start = FindWindow(game.Pid(), "Gem Catcher (Version: 1.0)")).empty(); }, 20s))
        << ReadText(m_home / "game.log");
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(Shot(start, "1-start-dialog"));
    // "Help/Instructions" (141, 124, 67 x 15) opens the game's instructions.
    Click(start, DialogX(141 + 67 / 2.0), DialogY(124 + 15 / 2.0));
    EXPECT_TRUE(WaitFor(
        [&] {
            for (const auto& call : ReadRecordedCalls(opened.c_str()))
                if (call.size() >= 3 && call[0] == "open" && call[2] == (m_home / "root/Docs/Instructions.html").string())
                    return fs::exists(call[2]);
            return false;
        },
        10s))
        << ReadText(opened);
    // "Options" (74, 124, 63 x 15), then "Advanced ...": the keyboard settings list the game's actions
    // before the game's window is open.
    Click(start, DialogX(74 + 63 / 2.0), DialogY(124 + 15 / 2.0));
    std::string launcherOptions;
    ASSERT_TRUE(WaitFor([&] { return !(launcherOptions = FindWindow(game.Pid(), "Options")).empty(); }, 10s));
    EXPECT_TRUE(Drawn(launcherOptions));
    Click(launcherOptions, DialogX(4 + 30), DialogY(198 + 7));
    std::string launcherKeys;
    ASSERT_TRUE(WaitFor([&] { return !(launcherKeys = FindWindow(game.Pid(), "Keyboard Settings")).empty(); }, 10s));
    EXPECT_TRUE(WaitFor([&] { return ActionsListed(launcherKeys, "1-launcher-keyboard-settings"); }, 5s))
        << "no actions in the keyboard settings";
    Key(launcherKeys, "Return");  // "Done"
    ASSERT_TRUE(WaitFor([&] { return FindWindow(game.Pid(), "Keyboard Settings").empty(); }, 10s));
    Key(launcherOptions, "Escape");  // "Cancel"
    ASSERT_TRUE(WaitFor([&] { return FindWindow(game.Pid(), "Options").empty(); }, 10s));
    Click(start, DialogX(7 + 201 / 2.0), DialogY(97 + 24 / 2.0));

    // 2. The game's window shows the title; Enter starts a game.
    std::string window;
    ASSERT_TRUE(WaitFor([&] { return !(window = FindWindow(game.Pid(), "Gem Catcher")).empty() && TraceHas("enter Title"); }, 20s))
        << ReadText(m_home / "game.log");
    EXPECT_TRUE(FindWindow(game.Pid(), "Gem Catcher (Version: 1.0)").empty()) << "the start dialog stayed open";
    EXPECT_TRUE(Shot(window, "2-title"));
    Key(window, "Return");
    ASSERT_TRUE(WaitFor([&] { return TraceHas("enter Play"); }, 10s));

    // 3. Playing; the Pause key (P) pauses and goes on. It is pressed once a
    // gem is caught, not after a picture: the computer's game, with its gems
    // at random, can be over in a few seconds (a picture of a running game
    // takes five, as it never holds still).
    ASSERT_TRUE(WaitFor([&] { return TraceHas("caught 1") || TraceHas("enter GameOver"); }, 30s));
    ASSERT_FALSE(TraceHas("enter GameOver")) << ReadText(m_home / "trace.log");
    Key(window, "p");
    ASSERT_TRUE(WaitFor([&] { return TraceHas("enter Paused"); }, 10s)) << ReadText(m_home / "trace.log");
    EXPECT_TRUE(Shot(window, "4-paused"));
    Key(window, "p");
    ASSERT_TRUE(WaitFor([&] { return ReadText(m_home / "trace.log").rfind("enter Play") >
                                     ReadText(m_home / "trace.log").find("enter Paused"); },
                        10s));

    // A lively picture of the game a few gems on, while it still runs.
    WaitFor([&] { return TraceHas("caught 5") || TraceHas("enter GameOver"); }, 30s);
    if (!TraceHas("enter GameOver")) {
        EXPECT_TRUE(Shot(window, "3-playing"));
    }

    // 4. The computer plays to game over; the table and the progress are written.
    ASSERT_TRUE(WaitFor([&] { return TraceHas("enter GameOver"); }, 180s)) << ReadText(m_home / "trace.log");
    std::this_thread::sleep_for(700ms);
    EXPECT_TRUE(Shot(window, "5-game-over"));
    ASSERT_TRUE(WaitFor([&] { return TraceHas("enter HighScores"); }, 20s));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(Shot(window, "6-high-scores"));

    const std::string trace = ReadText(m_home / "trace.log");
    const int score = std::atoi(trace.c_str() + trace.find("score ") + 6);
    const int level = std::atoi(trace.c_str() + trace.find("level ") + 6);
    ASSERT_GT(score, 0) << trace;
    const std::string player = ReadText(m_home / "data" / "Default Player.plr");
    EXPECT_NE(player.find("Name=Default Player"), std::string::npos) << player;
    EXPECT_NE(player.find("BestLevel=" + std::to_string(level)), std::string::npos) << player;
    EXPECT_NE(player.find("GamesPlayed=1"), std::string::npos) << player;

    // 5. Options ("O") and, through "Advanced ...", the keyboard settings.
    Key(window, "o");
    std::string options;
    ASSERT_TRUE(WaitFor([&] { return !(options = FindWindow(game.Pid(), "Options")).empty(); }, 10s));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(Shot(options, "7-options"));
    // "Advanced ..." (template 133, with the player group: 4, 198, 60 x 14).
    Click(options, DialogX(4 + 30), DialogY(198 + 7));
    std::string keyboard;
    if (WaitFor([&] { return !(keyboard = FindWindow(game.Pid(), "Keyboard Settings")).empty(); }, 5s)) {
        std::this_thread::sleep_for(400ms);
        EXPECT_TRUE(ActionsListed(keyboard, "8-keyboard-settings"));
        Key(keyboard, "Return");  // "Done"
        EXPECT_TRUE(WaitFor([&] { return FindWindow(game.Pid(), "Keyboard Settings").empty(); }, 10s));
    } else {
        ADD_FAILURE() << "\"Advanced ...\" did not open the keyboard settings";
    }
    Key(options, "Escape");  // "Cancel"
    ASSERT_TRUE(WaitFor([&] { return FindWindow(game.Pid(), "Options").empty(); }, 10s));

    // 6. U sends the table; the server stores it and its page shows it.
    Key(window, "u");
    std::string internet;
    ASSERT_TRUE(WaitFor([&] { return !(internet = FindWindow(game.Pid(), "Internet Highscores")).empty(); }, 10s));
    httplib::Client client("127.0.0.1", port);
    std::string board;
    EXPECT_TRUE(WaitFor(
        [&] {
            auto res = client.Get("/scoredb/highscores?game=GemCatcher1.0");
            board = res && res->status == 200 ? res->body : "";
            return board.find("Default Player") != std::string::npos &&
                   board.find(std::to_string(score)) != std::string::npos;
        },
        30s))
        << board;
    std::ofstream(m_shots / "leaderboard.html") << board;
    // "View Internet Scores" (template 106: 151, 74, 119 x 12) opens the page.
    // It is enabled, with "Done", once the dialog's timer has seen the run
    // end, a tick or more after the server has the table: until the page
    // opens, the player clicks again.
    const auto pageOpened = [&] {
        for (const auto& call : ReadRecordedCalls(opened.c_str()))
            if (call.size() >= 2 && call[0] == "open" && call[1] == page)
                return true;
        return false;
    };
    EXPECT_TRUE(WaitFor(
        [&] {
            Click(internet, DialogX(151 + 119 / 2.0), DialogY(74 + 6));
            return WaitFor(pageOpened, 1s);
        },
        20s))
        << ReadText(opened);
    EXPECT_TRUE(Shot(internet, "9-internet-highscores"));  // "Completed."
    Click(internet, DialogX(212 + 58 / 2.0), DialogY(91 + 7));  // "Done" (212, 91, 58 x 14)
    ASSERT_TRUE(WaitFor([&] { return FindWindow(game.Pid(), "Internet Highscores").empty(); }, 10s));

    // 7. T goes back to the title; R there asks for a rating ("Cancel":
    // template 104, 206, 220, 56 x 14, sends nothing).
    Key(window, "t");
    ASSERT_TRUE(WaitFor([&] { return ReadText(m_home / "trace.log").rfind("enter Title") >
                                     ReadText(m_home / "trace.log").find("enter HighScores"); },
                        10s));
    Key(window, "r");
    std::string rating;
    ASSERT_TRUE(WaitFor([&] { return !(rating = FindWindow(game.Pid(), "How would you rate this game?")).empty(); },
                        20s))
        << ReadText(m_home / "game.log");
    EXPECT_TRUE(Shot(rating, "10-rating"));
    Click(rating, DialogX(206 + 56 / 2.0), DialogY(220 + 7));
    ASSERT_TRUE(WaitFor([&] { return FindWindow(game.Pid(), "How would you rate this game?").empty(); }, 10s));

    // 8. Esc ends the game, which then offers the newsletter: "No thanks"
    // (template 105: 133, 178, 120 x 14) lets it go.
    Key(window, "Escape");
    std::string newsletter;
    ASSERT_TRUE(WaitFor([&] { return !(newsletter = FindWindow(game.Pid(), "Quillmar Newsletter")).empty(); }, 20s))
        << ReadText(m_home / "game.log");
    EXPECT_TRUE(Shot(newsletter, "11-newsletter"));
    Click(newsletter, DialogX(133 + 120 / 2.0), DialogY(178 + 7));
    EXPECT_EQ(game.Wait(20s), 0) << ReadText(m_home / "game.log");
    for (const auto& call : ReadRecordedCalls(opened.c_str()))
        EXPECT_NE(call.at(0), "mail") << "a cancelled rating sends nothing";

    // The local table kept the game under its tamper check: the same text
    // the server received.
    setenv("ZN_REGISTRY", registry.c_str(), 1);
    ZnConstReg scores(HKEY_CURRENT_USER, "Software\\Gem Catcher\\HighScores");
    ZnString table;
    ASSERT_TRUE(scores.Get("Normal", table));
    EXPECT_EQ(std::string(table.c_str()).rfind("Default Player?" + std::to_string(score) + "?", 0), 0u) << table.c_str();
}

}  // namespace
