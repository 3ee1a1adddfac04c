// The game's particle calls on ZnGameApp, and MyParticle, through the
// library's exported interface only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "EffectFiles.h"
#include "tests/support/Environment.h"
#include "app/ZnGameApp.h"
#include "particles/MyParticle.h"
#include "particles/ZnEffect.h"

namespace {

namespace fs = std::filesystem;

// A game whose installation folder is a folder of the test's own, with the
// built-in images (unless `withImages` is false) and a few effect files.
class ParticleGame : public ZnGameApp {
public:
    explicit ParticleGame(bool withImages = true) : ZnGameApp("Particle Test")
    {
        m_root = testfiles::Folder() / (withImages ? "root" : "bare");
        fs::create_directories(m_root);
        if (withImages) {
            fs::create_directories(m_root / "particles" / "basic");
            for (const char* name :
                 {"dot", "bigdot", "smoke", "sparkle", "pulse", "flare", "explode", "bubbles"}) {
                const fs::path image = m_root / "particles" / "basic" / (std::string(name) + ".png");
                if (!fs::exists(image))  // an earlier game of this run put it there
                    fs::copy_file(testfiles::Source(std::string("particles/basic/") + name + ".png"), image);
            }
        }
    }
    ~ParticleGame() override { Uninit(); }

    ZnString RootDir() const override { return ZnString((testfiles::TextOf(m_root) + "/").c_str()); }

    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_root / testfiles::PathOf(name), std::ios::binary) << text;
    }

private:
    fs::path m_root;
};

const char* kSparks =
    "[EFFECT_PARAMS]\nNumParticles=2\nEffectName=Funken\n"
    "[Particle1]\nEmitter=1\nEmitRate=1\nLife=NEVER_DIE\nParticleToEmit=2\nParticlesPerEmission=2\n"
    "UseCustomShape=1\nCustomShape=0\n"
    "[Particle2]\nLife=3\nUseDefaultShape=1\nShape=SPARKLE\nUseRandomImage=1\n";

TEST(GameAppParticles, CallsWithoutASystem)
{
    ParticleGame game;
    game.StopAllEffects();
    game.SetParticleGroup(3);
    EXPECT_FALSE(game.LoadEffect("funken"));
    EXPECT_EQ(game.DoEffect("Funken", 0, 0), nullptr);
    EXPECT_EQ(game.DoEffectSetShape("Funken", 0, 0, -1), nullptr);
    EXPECT_TRUE(game.AddCustomParticleShape(testfiles::Source("particles/basic/dot.png").c_str(), 1, 1, 1));
    EXPECT_TRUE(game.DisableParticleSystem());
    EXPECT_EQ(game.ParticleSystem(), nullptr);
}

TEST(GameAppParticles, EnableLoadsTheBuiltInImagesAndKeepsOneSystem)
{
    ParticleGame game;
    EXPECT_TRUE(game.EnableParticleSystem());
    ZnParticleSystem* system = game.ParticleSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(game.EnableParticleSystem());
    EXPECT_EQ(game.ParticleSystem(), system);
    game.Uninit();
    EXPECT_EQ(game.ParticleSystem(), nullptr);
}

TEST(GameAppParticles, EnableWithoutImagesFailsButKeepsTheSystem)
{
    ParticleGame game(false);
    EXPECT_FALSE(game.EnableParticleSystem());
    EXPECT_NE(game.ParticleSystem(), nullptr);
}

TEST(GameAppParticles, LoadEffectFindsTheFileBelowTheRoot)
{
    ParticleGame game;
    game.EnableParticleSystem();
    game.Write("fx_funken_ä.ini", kSparks);
    game.Write("FX_Upper.INI", "[EFFECT_PARAMS]\nNumParticles=1\nEffectName=upper\n");
    fs::create_directories(testfiles::Folder() / "root" / "fx_folder.ini");
    EXPECT_TRUE(game.LoadEffect("funken_ä"));
    EXPECT_TRUE(game.LoadEffect("upper"));  // names are matched without regard to case
    EXPECT_FALSE(game.LoadEffect("missing"));
    EXPECT_FALSE(game.LoadEffect("folder"));  // not a file
}

// A game particle that never dies of age and counts the live ones: an effect
// that is stopped deletes its particles, so the count shows what still runs.
class Sentinel : public MyParticle {
public:
    Sentinel()
    {
        ++alive;
        SetInt(ZnParticleInt::Life, -1);
    }
    Sentinel(const Sentinel& other) : MyParticle(other) { ++alive; }
    ~Sentinel() override { --alive; }
    ZnParticle* Spawn() override { return EmitBase(); }
    ZnParticle* Copy() override { return new Sentinel(*this); }
    static inline int alive = 0;
};

TEST(GameAppParticles, EffectsRunFromOnUpdateAndStopOnStateChanges)
{
    ParticleGame game;
    game.EnableParticleSystem();
    ASSERT_TRUE(game.AddCustomParticleShape(testfiles::Source("particles/basic/flare.png").c_str(), 1, 1, 1));
    game.Write("fx_funken.ini", kSparks);
    ASSERT_TRUE(game.LoadEffect("funken"));
    game.ChangeState(1);  // the first change of the process
    ZnEffect* effect = game.DoEffect("Funken", 100, 100);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetName(), "Funken");
    EXPECT_EQ(effect->ParticleCount(), 1);
    game.OnUpdate();  // one frame: the emitter's two sparks
    EXPECT_EQ(effect->ParticleCount(), 3);
    game.OnUpdate();
    EXPECT_EQ(effect->ParticleCount(), 5);
    effect->MoveTo(10, 10);
    effect->AddParticle(new Sentinel);
    ASSERT_EQ(Sentinel::alive, 1);

    // Without the leaving, nothing stops: the effect runs on.
    game.ChangeState(3, true, true);
    ASSERT_EQ(Sentinel::alive, 1);  // (else `effect` is gone)
    game.OnUpdate();
    EXPECT_EQ(effect->ParticleCount(), 8);  // two more sparks, and the sentinel

    // A change with its leaving stops every effect.
    game.ChangeState(2);
    EXPECT_EQ(Sentinel::alive, 0);
    EXPECT_EQ(game.DoEffect("none", 0, 0), nullptr);
    effect = game.DoEffectSetShape("Funken", 5, 5, -1);
    ASSERT_NE(effect, nullptr);
    effect->AddParticle(new Sentinel);
    game.StopAllEffects();
    EXPECT_EQ(Sentinel::alive, 0);
    game.OnUpdate();
    EXPECT_TRUE(game.DisableParticleSystem());
    // Still enabled: the definition runs on, without its deleted custom shape.
    effect = game.DoEffect("Funken", 5, 5);
    ASSERT_NE(effect, nullptr);
    game.OnUpdate();
    EXPECT_EQ(effect->ParticleCount(), 3);
}

TEST(GameAppParticles, TheGameLoopAdvancesTheEffectsOneFrameAtATime)
{
    zntest::SetEnvironment("ZN_WINDOWED", "1");
    ParticleGame game;
    game.SetScreenSize(64, 48);
    game.SetFrameRate(0);
    ASSERT_TRUE(game.InitInstance());
    game.EnableParticleSystem();
    game.Write("fx_funken.ini", kSparks);
    ASSERT_TRUE(game.LoadEffect("funken"));
    ZnEffect* effect = game.DoEffect("Funken", 30, 20);
    ASSERT_NE(effect, nullptr);
    game.SetMaxFrames(2);
    game.Execute();
    EXPECT_EQ(effect->ParticleCount(), 5);  // two frames, two sparks each
}

// An effect started by OnEnterState survives the change that entered the
// state: the effects stop between the leaving and the entering.
class EnteringGame : public ParticleGame {
public:
    void OnEnterState(unsigned int) override
    {
        if (ZnEffect* effect = DoEffect("Funken", 0, 0))
            effect->AddParticle(new Sentinel);
    }
};

TEST(GameAppParticles, EffectsStartedOnEnteringAStateSurviveTheChange)
{
    EnteringGame game;
    game.EnableParticleSystem();
    game.Write("fx_funken.ini", kSparks);
    ASSERT_TRUE(game.LoadEffect("funken"));
    game.ChangeState(1);
    ASSERT_EQ(Sentinel::alive, 1);
    game.ChangeState(2);
    EXPECT_EQ(Sentinel::alive, 1);  // state 1's went, state 2's runs
    game.StopAllEffects();
    EXPECT_EQ(Sentinel::alive, 0);
}

class Ember : public MyParticle {
public:
    ZnParticle* Spawn() override { return EmitBase(); }
    ZnParticle* Copy() override { return new Ember(*this); }
    void OnDeath() override { ++deaths; }
    int deaths = 0;
};

TEST(GameAppParticles, MyParticleHandsEverythingToItsGenericParticle)
{
    Ember ember;
    double x = 0;
    EXPECT_TRUE(ember.SetDouble(ZnParticleReal::X, 40.0));
    EXPECT_TRUE(ember.GetDouble(ZnParticleReal::X, x));
    EXPECT_EQ(x, 40.0);
    bool b = true;
    EXPECT_FALSE(ember.GetBool(9, b));
    EXPECT_FALSE(ember.SetDouble(26, 1.0));
    int life = 7;
    EXPECT_TRUE(ember.GetInt(ZnParticleInt::Life, life));
    EXPECT_EQ(life, 0);  // made all zero

    // Its own update moves and ages it exactly as a generic particle.
    ember.SetDouble(ZnParticleReal::XVel, 2.5);
    ember.SetInt(ZnParticleInt::Life, -1);
    ember.Update(nullptr);
    ember.GetDouble(ZnParticleReal::X, x);
    EXPECT_EQ(x, 42.5);

    // Copies are independent; Clone gives a generic copy; nothing to spawn.
    ZnParticle* copy = ember.Copy();
    copy->SetDouble(ZnParticleReal::X, 1.0);
    ember.GetDouble(ZnParticleReal::X, x);
    EXPECT_EQ(x, 42.5);
    delete copy;
    ZnParticle* clone = ember.Clone();
    clone->GetDouble(ZnParticleReal::X, x);
    EXPECT_EQ(x, 42.5);
    int age = 0;
    clone->GetInt(ZnParticleInt::Age, age);
    EXPECT_EQ(age, 1);
    delete clone;
    EXPECT_EQ(ember.EmitBase(), nullptr);
}

TEST(GameAppParticles, GameParticlesRunInsideAnEffect)
{
    ParticleGame game;
    game.EnableParticleSystem();
    game.Write("fx_empty.ini", "[EFFECT_PARAMS]\nNumParticles=1\nEffectName=host\n[Particle1]\nEmitter=1\nLife=-1\n");
    ASSERT_TRUE(game.LoadEffect("empty"));
    ZnEffect* effect = game.DoEffect("host", 0, 0);
    auto* ember = new Ember;
    ember->SetInt(ZnParticleInt::Life, 0);
    effect->AddParticle(ember);
    game.OnUpdate();  // the ember dies of age
    EXPECT_EQ(effect->ParticleCount(), 2);
    game.OnUpdate();  // and is told so before it goes
    EXPECT_EQ(effect->ParticleCount(), 1);
}

}  // namespace
