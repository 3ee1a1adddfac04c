// A game whose display goes away ends promptly, with the abort report and
// status 3: nothing at exit waits on the dead connection. The display is an
// X server of the test's own, ended under the running game.
#include <gtest/gtest.h>

#include <poll.h>

#include <filesystem>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ProbeProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Starts Xvfb on a display number it picks itself; the number, or -1.
int StartXvfb(pid_t& pid)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    // Xvfb writes the number and a line end once it accepts clients.
    while (::poll(&p, 1, 30000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    return number.empty() ? -1 : std::stoi(number);
}

// `dialog`: the display goes away while a dialog (in a real window of its
// own) is shown over the running game.
void ExpectPromptEndWhenTheDisplayGoes(bool dialog)
{
    pid_t xvfb = -1;
    const int display = StartXvfb(xvfb);
    ASSERT_GE(display, 0) << "Xvfb did not start";
    const fs::path folder = fs::temp_directory_path() / ("zn-display-loss-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "root");
    std::vector<std::string> env = {"DISPLAY=:" + std::to_string(display), "SDL_VIDEODRIVER", "ZN_WINDOWED=1",
                                    "ZN_ROOT_DIR=" + (folder / "root").string()};
    env.push_back(dialog ? "ZN_DIALOG_BACKEND=fltk" : "ZN_DIALOG_BACKEND=headless");
    if (dialog)
        env.push_back("ZN_PROBE_DIALOG=1");
    ProbeProcess game({ZN_WINDOW_PROBE}, env, folder);
    const bool running = game.WaitForOutput(dialog ? "dialog" : "running", 60s);
    if (dialog) {
        // The message box is up once its window exists on the display.
        const auto end = std::chrono::steady_clock::now() + 30s;
        const std::string search = "DISPLAY=:" + std::to_string(display) +
                                   " xdotool search --name '^Window Probe$' >/dev/null 2>&1";
        while (std::system(search.c_str()) != 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(50ms);
        ASSERT_EQ(std::system(search.c_str()), 0) << "the message box never showed";
    }
    ::kill(xvfb, SIGKILL);
    ::waitpid(xvfb, nullptr, 0);
    ASSERT_TRUE(running) << game.Errors();

    ASSERT_TRUE(game.Wait(20s)) << "the game still runs after its display went away";
    EXPECT_EQ(game.ExitCode(), 3);
    EXPECT_NE(game.Errors().find("Window Probe: lost the connection to the display :" + std::to_string(display) +
                                 "\nGame Version: 4.2.1\n"),
              std::string::npos)
        << game.Errors();
    fs::remove_all(folder);
}

TEST(DisplayLoss, TheGameEndsPromptlyWithTheReportWhenItsDisplayGoesAway)
{
    ExpectPromptEndWhenTheDisplayGoes(false);
}

TEST(DisplayLoss, ADialogOverTheGameEndsItTheSameWay)
{
    ExpectPromptEndWhenTheDisplayGoes(true);
}

}  // namespace
