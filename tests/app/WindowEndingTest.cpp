// How a game ends when its window cannot be had: as a player starts it, from
// the framework's entry point, with the abort report on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/ProbeProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path Folder(const char* name)
{
    const fs::path folder = fs::temp_directory_path() / ("zn-window-ending-" + std::to_string(::getpid())) / name;
    fs::remove_all(folder);
    fs::create_directories(folder / "root");
    return folder;
}

// The report's last lines: the game's own version and the build number.
const char* kVersionLines = "Game Version: 4.2.1\nBuild Number: N/A\n\n";

TEST(WindowEnding, NoDisplayIsAnErrorUnlessTheOffscreenDriverIsAskedFor)
{
    const fs::path folder = Folder("no-display");
    const std::string root = "ZN_ROOT_DIR=" + (folder / "root").string();
    {
        // One clear report, and no line of the display libraries before it
        // (the Wayland probe's "XDG_RUNTIME_DIR is invalid or not set").
        ProbeProcess game({ZN_WINDOW_PROBE}, {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", root},
                          folder / "a");
        ASSERT_TRUE(game.Wait(60s));
        EXPECT_EQ(game.ExitCode(), 3);
        EXPECT_EQ(game.Output(), "");  // not a single frame
        EXPECT_EQ(game.Errors(), std::string("Window Probe: no display to open the game's window on: "
                                             "DISPLAY is not set\n") + kVersionLines);
    }
    {
        ProbeProcess game({ZN_WINDOW_PROBE}, {"SDL_VIDEODRIVER=offscreen", "DISPLAY", "ZN_MAX_FRAMES=2", root},
                          folder / "b");
        ASSERT_TRUE(game.Wait(60s));
        EXPECT_EQ(game.ExitCode(), 0) << game.Errors();
        EXPECT_EQ(game.Output(), "running\n");
    }
}

TEST(WindowEnding, AWindowThatCannotBeOpenedEndsWithTheAbortReport)
{
    const fs::path folder = Folder("no-window");
    // Far too large a screen for its drawing surface.
    ProbeProcess game({ZN_WINDOW_PROBE},
                      {"SDL_VIDEODRIVER=offscreen", "ZN_PROBE_SIZE=100000", "ZN_ROOT_DIR=" + (folder / "root").string()},
                      folder);
    ASSERT_TRUE(game.Wait(60s));
    EXPECT_EQ(game.ExitCode(), 3);
    const std::string errors = game.Errors();
    const size_t at = errors.find("Window Probe: cannot open the game's window: ");
    ASSERT_NE(at, std::string::npos) << errors;
    const size_t lineEnd = errors.find('\n', at);
    EXPECT_EQ(errors.substr(lineEnd + 1), kVersionLines);
}

}  // namespace
