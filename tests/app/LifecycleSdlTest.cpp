// The life cycle when the SDL window cannot open (an SDL video driver that
// does not exist).
#include <string>

#include "tests/app/LifecycleFixture.h"
#include "tests/support/Environment.h"

namespace {

TEST(Lifecycle, InitWhoseWindowFailsLeavesTheSoundSettingsAlone)
{
    ResetSound();
    PlainGame game("Lifecycle No Window");
    {
        ZnReg key(HKEY_CURRENT_USER, game.RegistryPath().c_str());  // as on the first run
        key.Delete("FXVolume");
        key.Delete("EnableSounds");
    }
    ZnWave::SetDefaultVolume(55);
    zntest::SetEnvironment("SDL_VIDEODRIVER", "no-such-driver");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game.InitInstance());
    const std::string said = testing::internal::GetCapturedStderr();
    zntest::SetEnvironment("SDL_VIDEODRIVER", "offscreen");
    EXPECT_EQ(game.RenderTarget(), nullptr);
    EXPECT_EQ(game.ExitInstance(), 3);
    EXPECT_NE(said.find("Lifecycle No Window: no display to open the game's window on: "), std::string::npos) << said;
    EXPECT_EQ(ZnWave::GetDefaultVolume(), 55);
    // Loading them would have stored their defaults.
    DWORD stored = 0;
    EXPECT_FALSE(game.Get("FXVolume", stored));
    EXPECT_FALSE(game.Get("EnableSounds", stored));
    ResetSound();
}

}  // namespace
