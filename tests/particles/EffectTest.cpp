// Effects: starting, moving, the two walks of an update, stopping, copying,
// and particles of a game's own kind in an effect.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "particles/MyParticle.h"
#include "particles/ZnEffectLimits.h"
#include "particles/ZnGenericEffect.h"
#include "particles/ZnGenericParticle.h"
#include "particles/ZnParticleShapes.h"

namespace {

// Builds effects in code and runs them frame by frame. An effect holds kinds, which serve as
// patterns, and live particles: Start makes live copies of the emitter kinds, and further ones
// come from emission or AddParticle. Update first removes the dead, then updates the rest, and
// what is emitted joins the end of the list to wait for the next call. The exact counts below rest
// on that order. The effect takes over the kinds and particles handed to it, so the tests delete
// none of them.
ZnGenericParticle* Kind(bool emitter, int life = -1)
{
    auto* kind = new ZnGenericParticle;
    kind->Emitter = emitter;
    // Emits on every frame once there is an EmitKind; the frame counts below rely on it unless a
    // test sets its own rate.
    kind->EmitRate = 1;
    kind->Life = life;
    return kind;
}

ZnGenericParticle* LiveAt(const ZnGenericEffect& effect, int index)
{
    const LIST<ZnParticle*>& live = effect.LiveParticles();
    // The list keeps the order of arrival: index 0 is the first particle from Start, the newest is
    // last. The index must be below ParticleCount.
    return ZnGenericParticle::From(live.GetAt(live.FindIndex(index)));
}

TEST(Effect, StartCopiesOnlyTheEmitterKinds)
{
    ZnGenericEffect effect;
    effect.AddParticleKind(Kind(false));
    effect.AddParticleKind(Kind(true));
    effect.AddParticleKind(Kind(false));
    effect.Start(10, 20);
    ASSERT_EQ(effect.ParticleCount(), 1);
    EXPECT_EQ(LiveAt(effect, 0)->X, 10);
    EXPECT_EQ(LiveAt(effect, 0)->Y, 20);
    EXPECT_TRUE(LiveAt(effect, 0)->Emitter);
}

// One line of a file must not exhaust memory: an emission makes at most
// kMaxParticlesPerEmission particles, an effect holds at most
// kMaxLiveParticlesPerEffect, and a full effect keeps running.
TEST(Effect, EmissionsAndEffectsStayWithinTheirLimits)
{
    {
        ZnGenericEffect effect;
        ZnGenericParticle* child = Kind(false, 100);
        ZnGenericParticle* emitter = Kind(true);
        emitter->ParticlesPerEmission = 2000000000;
        emitter->EmitKind = child;
        effect.AddParticleKind(emitter);
        effect.AddParticleKind(child);
        effect.Start(0, 0);
        effect.Update();
        // One emitter plus a single capped burst, though two billion were asked for.
        EXPECT_EQ(effect.ParticleCount(), 1 + kMaxParticlesPerEmission);
    }
    {
        // A kind that emits itself, as many as it can, and never dies.
        ZnGenericEffect effect;
        ZnGenericParticle* self = Kind(true);
        self->ParticlesPerEmission = 2147483647;
        // New particles emit again from their next frame, so the effect fills up within the twenty
        // frames below.
        self->EmitKind = self;
        effect.AddParticleKind(self);
        effect.Start(0, 0);
        for (int frame = 0; frame < 20; ++frame)
            effect.Update();
        EXPECT_EQ(effect.ParticleCount(), kMaxLiveParticlesPerEffect);
        EXPECT_EQ(effect.Room(), 0);
        // A particle handed to a full effect is deleted, not kept.
        effect.AddParticle(Kind(false));
        EXPECT_EQ(effect.ParticleCount(), kMaxLiveParticlesPerEffect);
        // Once some die, it makes new ones again, up to the limit.
        LiveAt(effect, 0)->Dead = true;
        // The dead one is removed first, which frees a place that the emission of this same update
        // fills again.
        effect.Update();
        EXPECT_EQ(effect.ParticleCount(), kMaxLiveParticlesPerEffect);
    }
}

TEST(Effect, StartWithoutEmittersShowsNothing)
{
    ZnGenericEffect effect;
    effect.AddParticleKind(Kind(false));
    effect.Start(0, 0);
    EXPECT_EQ(effect.ParticleCount(), 0);
}

TEST(Effect, MoveToMovesOnlyEmitters)
{
    ZnGenericEffect effect;
    ZnGenericParticle* child = Kind(false);
    ZnGenericParticle* emitter = Kind(true);
    emitter->ParticlesPerEmission = 1;
    emitter->EmitKind = child;
    effect.AddParticleKind(emitter);
    effect.AddParticleKind(child);
    effect.Start(5, 5);
    effect.Update();  // the emitter emits one child at (5, 5)
    ASSERT_EQ(effect.ParticleCount(), 2);
    effect.MoveTo(100, 50);
    EXPECT_EQ(LiveAt(effect, 0)->X, 100);
    EXPECT_EQ(LiveAt(effect, 0)->Y, 50);
    // The child has no velocity, so it stays where it was born.
    EXPECT_EQ(LiveAt(effect, 1)->X, 5);
    EXPECT_EQ(LiveAt(effect, 1)->Y, 5);
    effect.Update();  // and keeps emitting from there
    EXPECT_EQ(LiveAt(effect, 2)->X, 100);
}

TEST(Effect, EmittedParticlesWaitForTheNextFrame)
{
    ZnGenericEffect effect;
    ZnGenericParticle* child = Kind(false);
    ZnGenericParticle* emitter = Kind(true);
    emitter->ParticlesPerEmission = 3;
    emitter->EmitKind = child;
    effect.AddParticleKind(emitter);
    effect.AddParticleKind(child);
    effect.Start(0, 0);
    for (int frame = 1; frame <= 4; ++frame) {
        effect.Update();
        EXPECT_EQ(effect.ParticleCount(), 1 + 3 * frame);
        EXPECT_EQ(LiveAt(effect, effect.ParticleCount() - 1)->Age, 0) << "frame " << frame;
        // Index 1 is the child of frame 1, first updated in frame 2: after frame 4 its age is 3.
        // Were new particles updated in the frame of their birth, it would be 4.
        EXPECT_EQ(LiveAt(effect, 1)->Age, frame - 1);
    }
}

TEST(Effect, DeathBurstHappensOnce)
{
    ZnGenericEffect effect;
    ZnGenericParticle* child = Kind(false);
    ZnGenericParticle* dying = Kind(true, 10);
    // A rate far above the life of 10 keeps ordinary emission out, so the children counted here
    // all come from the death.
    dying->EmitRate = 1000;
    dying->EmitOnDeath = true;
    dying->ParticlesPerEmission = 5;
    dying->EmitKind = child;
    effect.AddParticleKind(dying);
    effect.AddParticleKind(child);
    effect.Start(0, 0);
    for (int i = 0; i < 10; ++i)
        effect.Update();
    EXPECT_EQ(effect.ParticleCount(), 1);
    effect.Update();  // age 11: dead, with its burst
    // The dying emitter is still in the list: 1 + 5 children.
    EXPECT_EQ(effect.ParticleCount(), 6);
    effect.Update();  // the dead one goes before anything is updated
    EXPECT_EQ(effect.ParticleCount(), 5);
    effect.Update();
    EXPECT_EQ(effect.ParticleCount(), 5);
}

TEST(Effect, StopKeepsTheKindsAndClearDropsThem)
{
    ZnGenericEffect effect;
    effect.AddParticleKind(Kind(true));
    effect.AddParticleKind(Kind(false));
    effect.Start(0, 0);
    effect.Stop();
    EXPECT_EQ(effect.ParticleCount(), 0);
    EXPECT_EQ(effect.KindCount(), 2);
    // Starting again works because Stop kept the kinds, and it gives Clear a live particle to
    // remove.
    effect.Start(0, 0);
    effect.Clear();
    EXPECT_EQ(effect.ParticleCount(), 0);
    EXPECT_EQ(effect.KindCount(), 0);
}

TEST(Effect, CopyOfARunningEffectKeepsAgesPositionsAndReferences)
{
    ZnGenericEffect effect;
    ZnGenericParticle* child = Kind(false);
    ZnGenericParticle* emitter = Kind(true);
    emitter->ParticlesPerEmission = 1;
    emitter->EmitKind = child;
    // Moves the emitter by 2 a frame, so the children are born at different places and a copy that
    // lost a position would show.
    emitter->XVel = 2;
    effect.AddParticleKind(emitter);
    effect.AddParticleKind(child);
    effect.SetName("copied");
    effect.Start(1, 1);
    effect.Update();
    effect.Update();
    // Copied particles go on pointing at the kinds of the original, so it must outlive the copy;
    // being declared later, the copy is destroyed first.
    std::unique_ptr<ZnGenericEffect> copy(effect.Copy());
    EXPECT_EQ(copy->GetName(), "copied");
    ASSERT_EQ(copy->ParticleCount(), effect.ParticleCount());
    ASSERT_EQ(copy->KindCount(), 2);
    for (int i = 0; i < effect.ParticleCount(); ++i) {
        EXPECT_NE(LiveAt(*copy, i), LiveAt(effect, i));
        EXPECT_EQ(LiveAt(*copy, i)->Age, LiveAt(effect, i)->Age);
        EXPECT_EQ(LiveAt(*copy, i)->X, LiveAt(effect, i)->X);
        EXPECT_EQ(LiveAt(*copy, i)->EmitKind, LiveAt(effect, i)->EmitKind);
    }
    EXPECT_EQ(LiveAt(*copy, 0)->EmitKind, child);  // still the original's kind
}

TEST(Effect, SetCustomShapeGivesOnlyCustomShapeKindsAValidShape)
{
    // The shape list is shared by the program; emptying it makes the two shapes added next indices
    // 0 and 1.
    ZnParticleShapes::RemoveCustomShapes();
    ASSERT_TRUE(ZnParticleShapes::AddCustomShape(
        (std::string(std::getenv("ZN_SOURCE_DIR")) + "/particles/basic/dot.png").c_str(), 1, 1, 1));
    ASSERT_TRUE(ZnParticleShapes::AddCustomShape(
        (std::string(std::getenv("ZN_SOURCE_DIR")) + "/particles/basic/smoke.png").c_str(), 1, 1, 1));
    ZnGenericEffect effect;
    ZnGenericParticle* custom = Kind(true);
    custom->UseCustomShape = true;
    ZnGenericParticle* plain = Kind(true);
    effect.AddParticleKind(custom);
    effect.AddParticleKind(plain);
    // The rows run in order on one effect, and a refused index leaves the shape of the row before:
    // after 1, the values -1, 2 and -7 all keep shape 1.
    struct Case {
        int index;
        ZnTiledOverlay* shape;
    } cases[] = {
        {-1, nullptr},
        {1, ZnParticleShapes::CustomShape(1)},
        {-1, ZnParticleShapes::CustomShape(1)},  // -1 changes nothing
        {2, ZnParticleShapes::CustomShape(1)},   // beyond the list: nothing
        {-7, ZnParticleShapes::CustomShape(1)},
        {0, ZnParticleShapes::CustomShape(0)},
    };
    for (const Case& c : cases) {
        effect.SetCustomShape(c.index);
        EXPECT_EQ(custom->ShapeOverlay, c.shape) << c.index;
        EXPECT_EQ(plain->ShapeOverlay, nullptr);
    }
    ZnParticleShapes::RemoveCustomShapes();
}

// A game's own particle: logs what the effect does with it.
class LoggingParticle : public MyParticle {
public:
    // The log is held by reference and shared with copies, so it must outlive the effect; the
    // tests declare it first for that.
    LoggingParticle(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    ZnParticle* Spawn() override { return EmitBase(); }
    ZnParticle* Copy() override { return new LoggingParticle(*this); }
    void Update(ZnEffect* effect) override
    {
        m_log.push_back(m_name + " update");
        // The base update does the moving and ageing; without it a particle would never reach the
        // end of its life.
        MyParticle::Update(effect);
    }
    void OnDeath() override { m_log.push_back(m_name + " death"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

TEST(Effect, TheDeadHearOfTheirDeathBeforeAnyUpdate)
{
    std::vector<std::string> log;
    ZnGenericEffect effect;
    auto* first = new LoggingParticle("a", log);
    // Never dies of age, so the deaths in the log come from the Dead flag alone.
    first->SetInt(ZnParticleInt::Life, -1);
    auto* second = new LoggingParticle("b", log);
    second->SetInt(ZnParticleInt::Life, -1);
    effect.AddParticle(first);
    effect.AddParticle(second);
    auto* generic = new ZnGenericParticle;
    generic->Life = -1;
    effect.AddParticle(generic);
    second->SetBool(ZnParticleFlag::Dead, true);  // as when drawn off screen
    generic->Dead = true;
    effect.Update();
    // Particle a is first in the list, yet the death of b is logged first, because the dead are
    // dealt with in a walk of their own. b gets no update.
    EXPECT_EQ(log, (std::vector<std::string>{"b death", "a update"}));
    EXPECT_EQ(effect.ParticleCount(), 1);
}

TEST(Effect, GameParticlesStartAndMoveThroughTheirProperties)
{
    std::vector<std::string> log;
    ZnGenericEffect effect;
    auto* kind = new LoggingParticle("k", log);
    // Without this flag Start would copy nothing.
    kind->SetBool(ZnParticleFlag::Emitter, true);
    effect.AddParticleKind(kind);
    effect.Start(7, 8);
    ASSERT_EQ(effect.ParticleCount(), 1);
    // This is the live copy, not the kind: MoveTo acts on the live particles.
    ZnParticle* live = effect.LiveParticles().GetHead();
    effect.MoveTo(30, 40);
    double x = 0, y = 0;
    live->GetDouble(ZnParticleReal::X, x);
    live->GetDouble(ZnParticleReal::Y, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
}

}  // namespace
