#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/ZnGameApp.h"
#include "engine/sound/ZnMidi.h"
#include "engine/sound/ZnWave.h"
#include "platform/win32/Registry.h"

namespace {

class PlainGame : public ZnGameApp {
public:
    explicit PlainGame(const char* name = "Lifecycle Test") : ZnGameApp(name) { SetScreenSize(32, 24); }
    ~PlainGame() override { Uninit(); }
};

// The stored sound settings of a game, written as the options dialog keeps them.
void StoreSoundSettings(const PlainGame& game, DWORD sounds, DWORD music, DWORD musicVolume, DWORD effectsVolume)
{
    ZnReg key(HKEY_CURRENT_USER, game.RegistryPath().c_str());
    key.Put("EnableSounds", sounds);
    key.Put("EnableMusic", music);
    key.Put("MusicVolume", musicVolume);
    key.Put("FXVolume", effectsVolume);
}

void ResetSound()
{
    ZnWave::Enable(true);
    ZnMidi::Enable(true);
    ZnWave::SetDefaultVolume(100);
    ZnMidi::SetDefaultVolume(70);
}

TEST(Lifecycle, DefaultsOfTheHooks)
{
    PlainGame game;
    EXPECT_FALSE(game.Supports3D());
    EXPECT_FALSE(game.HasAdvancedOptions());
    EXPECT_FALSE(game.HideInstructions());
    EXPECT_TRUE(game.AutoEnable3DDefault());
    EXPECT_TRUE(game.UsesSoundLibrary());
    EXPECT_EQ(game.CheckSingleInstance(), 0);
    EXPECT_EQ(game.HasGameWindow(), 1);
    EXPECT_TRUE(game.EscapeQuits());
    EXPECT_EQ(game.GameName(), "Lifecycle Test");
    EXPECT_EQ(game.ParticleSystem(), nullptr);
}

TEST(Lifecycle, InitOpensTheWindowThenLoadsTheStoredSoundSettings)
{
    ResetSound();
    PlainGame game("Lifecycle Sound");
    StoreSoundSettings(game, 0, 0, 40, 30);
    ASSERT_TRUE(game.InitInstance());
    EXPECT_NE(game.RenderTarget(), nullptr);
    EXPECT_FALSE(ZnWave::Enabled());
    EXPECT_FALSE(ZnMidi::Enabled());
    EXPECT_EQ(ZnMidi::GetDefaultVolume(), 40);
    EXPECT_EQ(ZnWave::GetDefaultVolume(), 30);
    ResetSound();
}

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
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game.InitInstance());
    const std::string said = testing::internal::GetCapturedStderr();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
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

TEST(Lifecycle, UninitReleasesTheParticleSystemThenClosesTheWindowAndCanRunTwice)
{
    for (bool particles : {false, true}) {
        PlainGame game;
        ASSERT_TRUE(game.InitInstance());
        if (particles)
            game.EnableParticleSystem();  // kept even without the built-in images
        EXPECT_EQ(game.ParticleSystem() != nullptr, particles);
        game.Uninit();
        EXPECT_EQ(game.ParticleSystem(), nullptr);
        EXPECT_EQ(game.RenderTarget(), nullptr) << "the render kernel's Uninit closes the window";
        game.Uninit();  // finds nothing to release
        EXPECT_EQ(game.ParticleSystem(), nullptr);
        EXPECT_EQ(game.RenderTarget(), nullptr);
    }
}

}  // namespace
