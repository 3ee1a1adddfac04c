// Frame by frame, exactly: the frame a particle starts to fade, its opacity on
// every frame around it, the frame it dies and the frame its effect lets it
// go, and the frames an emitter emits on with how many it makes. One frame is
// one update.
#include <gtest/gtest.h>

#include <vector>

#include "particles/ZnGenericEffect.h"
#include "particles/ZnGenericParticle.h"
#include "tests/particles/CollectingEffect.h"

namespace {

struct Frame {
    int frame;
    double opacity;
    bool dead;
};

void ExpectFrames(ZnGenericParticle& p, const std::vector<Frame>& frames)
{
    CollectingEffect effect;
    int frame = 0;
    for (const Frame& f : frames) {
        ASSERT_EQ(f.frame, frame + 1) << "the table has every frame";
        p.Update(&effect);
        ++frame;
        // Exact but for the last bits of the divisions (0.95 is not a binary fraction).
        EXPECT_NEAR(p.Opacity, f.opacity, 1e-12) << "frame " << frame;
        EXPECT_EQ(p.Dead, f.dead) << "frame " << frame;
        EXPECT_EQ(p.Age, frame);
    }
}

// The built-in alpha function with Life 20: a fade-in of 0.2 a frame over
// frames 1 to 4, full opacity from frame 5 to frame 10 (half its life), then
// 0.1 less each frame down to 0 at frame 20; it dies at frame 21.
TEST(ParticleFrames, AlphaFunctionFadesFromHalfItsLifeAndDiesAfterIt)
{
    ZnGenericParticle p;
    p.UseAlphaFunctions = true;
    p.Life = 20;
    p.Opacity = 0.5;  // overwritten from the first frame
    ExpectFrames(p, {
                        {1, 0.2, false},  {2, 0.4, false},  {3, 0.6, false},  {4, 0.8, false},
                        {5, 1.0, false},  {6, 1.0, false},  {7, 1.0, false},  {8, 1.0, false},
                        {9, 1.0, false},  {10, 1.0, false}, {11, 0.9, false}, {12, 0.8, false},
                        {13, 0.7, false}, {14, 0.6, false}, {15, 0.5, false}, {16, 0.4, false},
                        {17, 0.3, false}, {18, 0.2, false}, {19, 0.1, false}, {20, 0.0, false},
                        {21, 0.0, true},
                    });
}

// Opacity by its velocity and acceleration (binary fractions, so every value
// is exact): clamped to 1 while it still rises, fading from frame 4, clamped
// to 0 from frame 7; Life 8 dies at frame 9.
TEST(ParticleFrames, OpacityByVelocityIsClampedAtBothEnds)
{
    ZnGenericParticle p;
    p.Opacity = 0.75;
    p.VOpacity = 0.375;
    p.AOpacity = -0.125;
    p.Life = 8;
    ExpectFrames(p, {
                        {1, 1.0, false},
                        {2, 1.0, false},
                        {3, 1.0, false},
                        {4, 0.875, false},
                        {5, 0.625, false},
                        {6, 0.25, false},
                        {7, 0.0, false},
                        {8, 0.0, false},
                        {9, 0.0, true},
                    });
}

// An effect started with one emitter kind that emits kind 2. Per frame: how
// many particles the effect holds after the update (the dead stay until the
// next one) and how many were made in it.
struct EmitterCase {
    const char* what;
    int emitRate, perEmission, life;
    bool emitOnDeath;
    int childLife;
    std::vector<int> live, made;
};

TEST(ParticleFrames, EmittersEmitOnTheirFramesAndGoTheFrameAfterDeath)
{
    const EmitterCase cases[] = {
        // Emits 2 at ages 3 and 6; at age 9 both its last emission and its
        // death burst (4); it goes at frame 10, its children (Life 1) two
        // frames after they are made.
        {"rate 3, death burst", 3, 2, 8, true, 1,
         {1, 1, 3, 3, 3, 3, 3, 3, 5, 4, 4, 0},
         {0, 0, 2, 0, 0, 2, 0, 0, 4, 0, 0, 0}},
        // Emits every frame, also on the frame it dies of age (3).
        {"rate 1, no death burst", 1, 1, 2, false, -1,
         {2, 3, 4, 3, 3},
         {1, 1, 1, 0, 0}},
        // Life 0: dead at frame 1, before its first emission, with only its death burst.
        {"life 0", 5, 3, 0, true, -1,
         {4, 3, 3},
         {3, 0, 0}},
    };
    for (const EmitterCase& c : cases) {
        SCOPED_TRACE(c.what);
        ZnGenericEffect effect;
        auto* emitter = new ZnGenericParticle;
        emitter->Emitter = true;
        emitter->EmitRate = c.emitRate;
        emitter->ParticlesPerEmission = c.perEmission;
        emitter->Life = c.life;
        emitter->EmitOnDeath = c.emitOnDeath;
        emitter->ParticleToEmit = 2;
        auto* child = new ZnGenericParticle;
        child->Life = c.childLife;
        effect.AddParticleKind(emitter);
        effect.AddParticleKind(child);
        effect.ResolveKinds();
        effect.Start(0, 0);
        ASSERT_EQ(effect.ParticleCount(), 1);
        ASSERT_EQ(c.live.size(), c.made.size());
        for (size_t f = 0; f < c.live.size(); ++f) {
            effect.Update();
            int made = 0;
            const LIST<ZnParticle*>& live = effect.LiveParticles();
            POSITION pos = live.GetHeadPosition();
            while (pos)
                made += ZnGenericParticle::From(live.GetNext(pos))->Age == 0 ? 1 : 0;
            EXPECT_EQ(effect.ParticleCount(), c.live[f]) << "frame " << f + 1;
            EXPECT_EQ(made, c.made[f]) << "frame " << f + 1;
        }
    }
}

}  // namespace
