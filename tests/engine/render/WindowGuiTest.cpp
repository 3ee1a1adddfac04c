// A real window on a real display (Xvfb in the test run): it opens in the
// mode the stored settings ask for, draws sprites and closes again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render/Vexel.h"
#include "engine/render/ZnRenderTarget.h"
#include "engine/render/ZnSprite.h"
#include "engine/render/ZnVexelApp.h"
#include "tests/engine/render/TestImages.h"

namespace {

class WindowGame : public ZnVexelApp {
public:
    using ZnVexelApp::ZnVexelApp;
    ~WindowGame() override { Uninit(); }
    void OnRender(void* target) override
    {
        auto* t = static_cast<ZnRenderTarget*>(target);
        readable = t->ReadPixels(pixels);
        renderer = t->RendererName();
    }
    std::vector<std::uint32_t> pixels;
    bool readable = false;
    std::string renderer;
};

TEST(Window, OpensOnTheDisplayAndDraws)
{
    ASSERT_TRUE(std::getenv("DISPLAY")) << "needs a display";
    setenv("ZN_WINDOWED", "1", 1);
    WindowGame game("WindowGui");
    game.SetScreenSize(320, 240);
    game.SetMaxFrames(3);
    ASSERT_TRUE(game.InitInstance());
    EXPECT_TRUE(VEXEL::IsWindowed());
    ZnSprite s(0, true);
    ASSERT_TRUE(s.Init(testimages::Solid("gui-red.png", 16, 16, 0xFFFF0000).c_str(), nullptr, 1, 1, 1));
    s.SetScreenPosCenter(160, 120);
    game.Execute();
    EXPECT_EQ(game.FrameCount(), 3);
    ASSERT_TRUE(game.readable) << game.renderer;
    ASSERT_EQ(game.pixels.size(), 320u * 240u);
    EXPECT_EQ(game.pixels[120 * 320 + 160] & 0xFFFFFF, 0xFF0000u) << game.renderer;
    EXPECT_EQ(game.pixels[10 * 320 + 10] & 0xFFFFFF, 0u);
    game.Uninit();
    unsetenv("ZN_WINDOWED");
}

TEST(Window, FullScreenWhenTheSettingsAskForIt)
{
    ASSERT_TRUE(std::getenv("DISPLAY")) << "needs a display";
    WindowGame game("WindowGuiFull");  // no stored "ScreenMode": full screen
    game.SetMaxFrames(2);
    ASSERT_TRUE(game.InitInstance());
    EXPECT_FALSE(VEXEL::IsWindowed());
    game.Execute();
    EXPECT_EQ(game.FrameCount(), 2);
}

}  // namespace
