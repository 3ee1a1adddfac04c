/*
 * Checks a plain game's hook answers, the loading of stored sound settings by InitInstance, and
 * repeated calls of Uninit. The sound switches and default volumes belong to ZnWave and ZnMidi,
 * not to a game object, so the test that changes them calls ResetSound before and after.
 */
#include <string>

#include "tests/app/LifecycleFixture.h"

namespace {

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
    // Each value differs from what ResetSound set (both on, music 70, effects 100), so the checks
    // below show that InitInstance loaded them; 40 against 30 would reveal swapped volumes.
    StoreSoundSettings(game, 0, 0, 40, 30);
    ASSERT_TRUE(game.InitInstance());
    EXPECT_NE(game.RenderTarget(), nullptr);
    EXPECT_FALSE(ZnWave::Enabled());
    EXPECT_FALSE(ZnMidi::Enabled());
    EXPECT_EQ(ZnMidi::GetDefaultVolume(), 40);
    EXPECT_EQ(ZnWave::GetDefaultVolume(), 30);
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
        // PlainGame's destructor calls Uninit once more when the round ends.
        game.Uninit();  // finds nothing to release
        EXPECT_EQ(game.ParticleSystem(), nullptr);
        EXPECT_EQ(game.RenderTarget(), nullptr);
    }
}

}  // namespace
