// Runs the demo game for real in a window for a few seconds (the computer
// plays) and reads its last frame back.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo/Playfield.h"
#include "engine/render/ZnOverlay.h"
#include "engine/render/ZnRenderTarget.h"

namespace fs = std::filesystem;

namespace {

int RunDemo(const fs::path& frame, const fs::path& home)
{
    const std::string command = "env ZN_DEMO_AUTOPLAY=1 ZN_DEMO_NO_START_DIALOG=1 ZN_WINDOWED=1 ZN_MAX_FRAMES=240 ZN_SAVE_FRAME='" +
                                frame.string() + "' ZN_REGISTRY='" + (home / "registry.db").string() +
                                "' ZN_DATA_DIR='" + home.string() + "/' " ZNDEMO_EXE " >'" +
                                (home / "demo.log").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Demo, RunsInAWindowAndDrawsThePlayfield)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display";
    const fs::path home = fs::temp_directory_path() / ("zn-demo-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path frame = fs::path(ZN_TEST_OUTPUT_DIR) / "demo-frame.png";
    fs::remove(frame);

    ASSERT_EQ(RunDemo(frame, home), 0);
    ASSERT_TRUE(fs::exists(frame));

    // Draw the saved frame onto a target of our own and look for the paddle's
    // blue along its row, and for the dark blue background.
    auto target = ZnRenderTarget::CreateOffscreen(800, 600, "software");
    ASSERT_TRUE(target);
    ZnOverlay picture;
    ASSERT_TRUE(picture.Init(frame.c_str()));
    picture.SetScreenPos(0, 0);
    picture.DrawTo(target.get());
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(target->ReadPixels(pixels));
    ASSERT_EQ(pixels.size(), 800u * 600u);

    int paddle = 0;
    for (int x = 0; x < 800; ++x) {
        const std::uint32_t p = pixels[Playfield::PaddleY * 800 + x];
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (b > 180 && g > 100 && r < 120)
            ++paddle;
    }
    EXPECT_GT(paddle, 60) << "the paddle is not drawn on its row";
    // The dark background under most of a row across the middle (a falling
    // gem or an effect may cover a few of its pixels).
    int dark = 0;
    for (int x = 0; x < 800; ++x)
        if (((pixels[300 * 800 + x] >> 16) & 0xFF) < 80u)
            ++dark;
    EXPECT_GT(dark, 700) << "the background is not drawn";
    fs::remove_all(home);
}

}  // namespace
