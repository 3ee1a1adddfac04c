// The particle system: firing effects by name, retiring them, stopping them,
// custom shapes, and drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EffectFiles.h"
#include "engine/render/Vexel.h"
#include "engine/render/ZnRenderTarget.h"
#include "particles/ZnGenericEffect.h"
#include "particles/ZnGenericParticle.h"
#include "particles/ZnParticleShapes.h"
#include "particles/ZnParticleSystem.h"

namespace {

// "sparks": one emitter (a custom-shape kind) that emits dots every frame.
// "burst": no emitter at all.
const char* kSparks =
    "[EFFECT_PARAMS]\nNumParticles=2\nEffectName=sparks\n"
    "[Particle1]\nEmitter=1\nEmitRate=1\nLife=NEVER_DIE\nParticleToEmit=2\nParticlesPerEmission=1\n"
    "UseCustomShape=1\nCustomShape=0\nXSize=1\nYSize=1\n"
    "[Particle2]\nLife=3\nUseDefaultShape=1\nShape=DOT\nEmission_XSize=1\nEmission_YSize=1\n";
const char* kBurst =
    "[EFFECT_PARAMS]\nNumParticles=1\nEffectName=burst\n[Particle1]\nLife=5\n";

// Returns a temporary string, so its c_str() may be used only within the same full expression, as
// the calls below do.
std::string Image(const char* name) { return testfiles::Source(std::string("particles/basic/") + name); }

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VEXEL::SetScreenSize(200, 200);
        ASSERT_TRUE(ZnParticleSystem::LoadBasicShapes());  // beside the test program
        // Custom shapes belong to the whole program, not to one system. Emptying the list first
        // makes the next two shapes numbers 0 and 1, whatever ran before.
        ZnParticleShapes::RemoveCustomShapes();
        ASSERT_TRUE(ZnParticleSystem::AddCustomShape(Image("bigdot.png").c_str(), 1, 1, 1));
        ASSERT_TRUE(ZnParticleSystem::AddCustomShape(Image("flare.png").c_str(), 1, 1, 1));
        // Read after the shapes are added, so that CustomShape=0 in the text has a shape to refer
        // to.
        ASSERT_TRUE(system.ReadEffectFile(testfiles::Write("fx_sparks.ini", kSparks).c_str()));
        ASSERT_TRUE(system.ReadEffectFile(testfiles::Write("fx_burst.ini", kBurst).c_str()));
    }
    void TearDown() override
    {
        // Effects go first, while the shapes their particles point at still exist.
        system.StopAllEffects();
        system.RemoveCustomShapes();
    }

    // The emitter is the head of the list because it is there from the start and emitted particles
    // are appended behind it. The effect must still have its emitter: "burst" has no particle to
    // return, and once the emitter is removed the head is a child.
    static ZnGenericParticle* Emitter(ZnEffect* effect)
    {
        return ZnGenericParticle::From(static_cast<ZnGenericEffect*>(effect)->LiveParticles().GetHead());
    }

    ZnParticleSystem system;
};

TEST_F(ParticleSystemTest, UnknownNameStartsNothing)
{
    EXPECT_EQ(system.DoEffect("nothing", 1, 2), nullptr);
    EXPECT_EQ(system.DoEffectSetShape("Sparks", 1, 2, 1), nullptr);  // names compare with case
    EXPECT_EQ(system.RunningCount(), 0);
}

TEST_F(ParticleSystemTest, EffectWithoutEmittersGoesAtTheNextUpdate)
{
    ZnEffect* effect = system.DoEffect("burst", 0, 0);
    ASSERT_NE(effect, nullptr);
    // The definition's only particle is not an emitter, so the start creates nothing; the effect
    // still counts as running until an update finds it empty.
    EXPECT_EQ(effect->ParticleCount(), 0);
    EXPECT_EQ(system.RunningCount(), 1);
    system.UpdateEffects();
    EXPECT_EQ(system.RunningCount(), 0);
}

TEST_F(ParticleSystemTest, StoppedEffectGoesAtTheNextUpdate)
{
    ZnEffect* effect = system.DoEffect("sparks", 0, 0);
    system.UpdateEffects();
    // Stop leaves the effect in the system's list; the next UpdateEffects takes it out, so the
    // count is still 1 here.
    effect->Stop();
    EXPECT_EQ(system.RunningCount(), 1);
    system.UpdateEffects();
    EXPECT_EQ(system.RunningCount(), 0);
}

TEST_F(ParticleSystemTest, TwoStartsAreIndependentAndStopTogether)
{
    ZnEffect* a = system.DoEffect("sparks", 10, 10);
    ZnEffect* b = system.DoEffect("sparks", 100, 100);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    for (int i = 0; i < 3; ++i)
        system.UpdateEffects();
    EXPECT_EQ(a->ParticleCount(), b->ParticleCount());
    EXPECT_EQ(Emitter(a)->X, 10);
    EXPECT_EQ(Emitter(b)->X, 100);
    auto recorder = ZnRenderTarget::CreateRecorder(200, 200);
    system.DrawTo(recorder.get());
    // The recorder's count is cumulative: the second DrawTo, after everything was stopped, must
    // add nothing to it.
    const auto drawn = recorder->DrawCount();
    // One draw for each live particle, as both effects lie well inside the 200x200 screen.
    EXPECT_EQ(drawn, static_cast<unsigned>(system.ParticleCount()));
    system.StopAllEffects();
    EXPECT_EQ(system.RunningCount(), 0);
    system.DrawTo(recorder.get());
    EXPECT_EQ(recorder->DrawCount(), drawn);
}

TEST_F(ParticleSystemTest, SetShapeChangesTheDefinitionForLaterStarts)
{
    // The shape is written into the definition before the start, so the plain DoEffect that
    // follows gets shape 1 as well.
    ZnEffect* first = system.DoEffectSetShape("sparks", 0, 0, 1);
    ZnEffect* second = system.DoEffect("sparks", 0, 0);
    EXPECT_EQ(Emitter(first)->ShapeOverlay, ZnParticleShapes::CustomShape(1));
    EXPECT_EQ(Emitter(second)->ShapeOverlay, ZnParticleShapes::CustomShape(1));
    // -1, and a number beyond the custom shapes, leave it as it is.
    ZnEffect* third = system.DoEffectSetShape("sparks", 0, 0, -1);
    // SetUp added shapes 0 and 1, so 2 is the first number out of range. The effect starts all the
    // same.
    ZnEffect* fourth = system.DoEffectSetShape("sparks", 0, 0, 2);
    EXPECT_EQ(Emitter(third)->ShapeOverlay, ZnParticleShapes::CustomShape(1));
    EXPECT_EQ(Emitter(fourth)->ShapeOverlay, ZnParticleShapes::CustomShape(1));
    // Particles that already exist keep their shape.
    system.DoEffectSetShape("sparks", 0, 0, 0);
    // The definition now has shape 0, but a running effect works on its own copies of the
    // particles.
    EXPECT_EQ(Emitter(first)->ShapeOverlay, ZnParticleShapes::CustomShape(1));
}

TEST_F(ParticleSystemTest, RemovedCustomShapesAreNeverDrawnAgain)
{
    ZnEffect* running = system.DoEffect("sparks", 50, 50);
    system.UpdateEffects();
    // Removal has to clear the pointers in running particles and in the definitions too; the two
    // checks for null below cover one each.
    system.RemoveCustomShapes();
    EXPECT_EQ(ZnParticleShapes::CustomCount(), 0);
    EXPECT_EQ(Emitter(running)->ShapeOverlay, nullptr);
    ZnEffect* later = system.DoEffect("sparks", 50, 50);
    EXPECT_EQ(Emitter(later)->ShapeOverlay, nullptr);
    // A new custom shape 0 is not the deleted one and is not picked up either.
    ASSERT_TRUE(ZnParticleSystem::AddCustomShape(Image("pulse.png").c_str(), 1, 1, 1));
    // The definition holds a pointer, now null, and not the number 0, so a new shape with that
    // number is not found by itself.
    EXPECT_EQ(Emitter(system.DoEffect("sparks", 0, 0))->ShapeOverlay, nullptr);
    // Setting the shape by number looks it up afresh and so connects the definition to the new
    // shape.
    EXPECT_EQ(Emitter(system.DoEffectSetShape("sparks", 0, 0, 0))->ShapeOverlay, ZnParticleShapes::CustomShape(0));
    auto recorder = ZnRenderTarget::CreateRecorder(200, 200);
    system.DrawTo(recorder.get());  // under ASan: nothing touches a deleted shape
}

TEST_F(ParticleSystemTest, CustomShapeWithAMissingImageIsNotAdded)
{
    // Drops the two shapes from SetUp, so the count below shows whether a refused shape was added
    // after all.
    system.RemoveCustomShapes();
    EXPECT_FALSE(ZnParticleSystem::AddCustomShape(Image("no-such.png").c_str(), 1, 1, 1));
    EXPECT_FALSE(ZnParticleSystem::AddCustomShape(Image("dot.png").c_str(), 0, 1, 1));  // not a grid
    EXPECT_EQ(ZnParticleShapes::CustomCount(), 0);
    EXPECT_TRUE(ZnParticleSystem::AddCustomShape(Image("dot.png").c_str(), 1, 1, 1));
    // The refused attempts used up no number, so the first good shape is number 0.
    EXPECT_NE(ZnParticleShapes::CustomShape(0), nullptr);
}

TEST_F(ParticleSystemTest, MovedEffectKeepsEmittingFromTheNewPosition)
{
    ZnEffect* effect = system.DoEffect("sparks", 0, 0);
    for (int frame = 1; frame <= 5; ++frame) {
        // Moved before the update, so this frame's emission already uses the new place: in frame 3
        // the newest dot is at (30, 60).
        effect->MoveTo(frame * 10, frame * 20);
        system.UpdateEffects();
        const LIST<ZnParticle*>& live = static_cast<ZnGenericEffect*>(effect)->LiveParticles();
        // New particles go to the tail, and the dots have no velocity, so the newest is still
        // where it was placed.
        ZnGenericParticle* newest = ZnGenericParticle::From(live.GetTail());
        EXPECT_EQ(newest->X, frame * 10);
        EXPECT_EQ(newest->Y, frame * 20);
    }
}

TEST_F(ParticleSystemTest, SteadyStateCountsHoldAndRetirementFollowsTheLastParticle)
{
    ZnEffect* effect = system.DoEffect("sparks", 50, 50);
    // A child with Life 3 is updated 4 times and removed at the 5th update
    // after its birth: the count settles at the emitter + 5.
    for (int i = 0; i < 20; ++i)
        system.UpdateEffects();
    // After update 20 the children born in updates 16 to 20 are in the list. The oldest has had
    // its 4 updates and is dead, but is removed only at update 21.
    EXPECT_EQ(effect->ParticleCount(), 6);
    Emitter(effect)->Dead = true;  // as if drawn off screen
    for (int i = 0; i < 4; ++i)
        system.UpdateEffects();
    // The emitter goes at update 21 without emitting again. The last child, born at update 20, is
    // alone after update 24.
    EXPECT_EQ(system.RunningCount(), 1);
    EXPECT_EQ(effect->ParticleCount(), 1);
    // Update 25 removes that child and, finding the effect empty, retires it in the same pass.
    system.UpdateEffects();
    EXPECT_EQ(system.RunningCount(), 0);
}

TEST(ParticleSystemLifetime, DestroyingWithRunningEffectsIsClean)
{
    auto system = std::make_unique<ZnParticleSystem>();
    ASSERT_TRUE(system->ReadEffectFile(testfiles::Write("fx_life.ini", kSparks).c_str()));
    system->DoEffect("sparks", 1, 1);
    system->DoEffect("sparks", 2, 2);
    // One update, so that emitted children exist beside the emitters when the system is destroyed.
    system->UpdateEffects();
    system.reset();  // under ASan: running effects go before the kinds they spawn from
}

TEST(ParticleSystemLifetime, SystemIsAlwaysLoadedAndVisible)
{
    ZnParticleSystem system;
    // No effect file has been read, so IsLoaded says nothing about whether there are effects to
    // start.
    EXPECT_TRUE(system.IsLoaded());
    EXPECT_TRUE(system.IsVisible());
    EXPECT_TRUE(system.IsRegistered());
    EXPECT_EQ(system.GetZPos(), 1);
}

}  // namespace
