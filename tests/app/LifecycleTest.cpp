#include <gtest/gtest.h>

#include "app/ZnGameApp.h"

namespace {

class PlainGame : public ZnGameApp {
public:
    PlainGame() : ZnGameApp("Lifecycle Test") {}
};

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

TEST(Lifecycle, UninitWithoutParticleSystemCanRunTwice)
{
    PlainGame game;
    ASSERT_NE(game.Init(), 0);
    game.Uninit();
    EXPECT_EQ(game.ParticleSystem(), nullptr);
    game.Uninit();
    EXPECT_EQ(game.ParticleSystem(), nullptr);
}

}  // namespace
