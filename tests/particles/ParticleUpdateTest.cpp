// The per-frame arithmetic of a generic particle: lifetime, emission, launch,
// friction, opacity, and the property interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <cmath>
#include <memory>
#include <vector>

#include "particles/ZnEffect.h"
#include "particles/ZnGenericParticle.h"
#include "tests/particles/CollectingEffect.h"

namespace {

// The bits of `x` (std::bit_cast is missing from the browser build's C++ library).
std::uint64_t BitsOf(double x)
{
    std::uint64_t bits;
    // Copying the bytes gives an integer that can be compared where doubles cannot: NaN is unequal
    // to itself, and 0.0 equals -0.0 although their bits differ.
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Updates `p` until it is dead, at most `limit` times; the number of updates.
int UpdatesUntilDead(ZnGenericParticle& p, int limit)
{
    CollectingEffect effect;
    // Counting from 1 makes the result include the update that set Dead. A particle that outlasts
    // `limit` gives -1, which the table below uses for "still alive".
    for (int n = 1; n <= limit; ++n) {
        p.Update(&effect);
        if (p.Dead)
            return n;
    }
    return -1;
}

TEST(ParticleUpdate, LifeCountsUpdatesUntilDeath)
{
    // A particle dies when its age passes Life, so Life 25 survives update 25 and dies in update
    // 26. Only -1 means endless: -5 is an ordinary limit that age 1 has already passed.
    struct Case {
        int life, updates;  // updates until Dead; -1: never within 1000
    } cases[] = {{0, 1}, {1, 2}, {25, 26}, {-1, -1}, {-5, 1}};
    for (const Case& c : cases) {
        ZnGenericParticle p;
        p.Life = c.life;
        EXPECT_EQ(UpdatesUntilDead(p, 1000), c.updates) << "Life " << c.life;
    }
}

TEST(ParticleUpdate, EmitterEmitsAtMultiplesOfEmitRate)
{
    ZnGenericParticle kind;
    kind.Life = 1000;
    ZnGenericParticle emitter;
    emitter.Emitter = true;
    // Endless, so that no death can cut the nine updates short.
    emitter.Life = -1;
    emitter.EmitRate = 3;
    emitter.ParticlesPerEmission = 2;
    emitter.EmitKind = &kind;
    CollectingEffect effect;
    // The counts are running totals, because the effect keeps what it was given: 2 more at ages 3,
    // 6 and 9. Age is raised before the rate is checked, so the first update counts as age 1 and
    // nothing is emitted at age 0.
    const size_t expected[] = {0, 0, 2, 2, 2, 4, 4, 4, 6};  // after ages 1 .. 9
    for (size_t age = 1; age <= 9; ++age) {
        emitter.Update(&effect);
        EXPECT_EQ(effect.added.size(), expected[age - 1]) << "age " << age;
    }
}

TEST(ParticleUpdate, EmitterWithoutValidRateOrKindEmitsNothing)
{
    ZnGenericParticle kind;
    struct Case {
        int rate;
        ZnGenericParticle* emitKind;
    } cases[] = {{0, &kind}, {-2, &kind}, {1, nullptr}};
    // Each case has a single reason to emit nothing: a rate of zero, a negative rate, or a good
    // rate with no kind. If the last one did emit, six updates at rate 1 would add 18 particles.
    for (const Case& c : cases) {
        ZnGenericParticle emitter;
        emitter.Emitter = true;
        emitter.Life = -1;
        emitter.EmitRate = c.rate;
        emitter.ParticlesPerEmission = 3;
        emitter.EmitKind = c.emitKind;
        CollectingEffect effect;
        for (int i = 0; i < 6; ++i)
            emitter.Update(&effect);
        EXPECT_TRUE(effect.added.empty()) << "EmitRate " << c.rate;
    }
}

TEST(ParticleUpdate, DeathBurstComesWithTheUpdatePastLife)
{
    ZnGenericParticle kind;
    ZnGenericParticle p;
    p.EmitOnDeath = true;
    p.ParticlesPerEmission = 5;
    p.Life = 10;
    p.EmitKind = &kind;
    CollectingEffect effect;
    // Ten updates bring Age to 10, equal to Life, which still counts as alive. The eleventh makes
    // it 11, and that one update both sets Dead and adds the five particles.
    for (int i = 0; i < 10; ++i)
        p.Update(&effect);
    EXPECT_TRUE(effect.added.empty());
    EXPECT_FALSE(p.Dead);
    p.Update(&effect);
    EXPECT_EQ(p.Age, 11);
    EXPECT_TRUE(p.Dead);
    EXPECT_EQ(effect.added.size(), 5u);
}

TEST(ParticleUpdate, SpawnPlacesAtTheEmitterWithoutEmitSize)
{
    ZnGenericParticle kind;
    // The emission sizes replace the kind's own size at launch, so the XSize of 9 must not show up
    // in the new particle.
    kind.Emission_XSize = 0.5;
    kind.Emission_YSize = 2.0;
    kind.XSize = 9;
    ZnGenericParticle emitter;
    emitter.EmitKind = &kind;
    emitter.X = 123.25;
    emitter.Y = -7.5;
    // The caller owns what Spawn returns. The kind is only pointed to; here it lives on the stack
    // and is declared before the emitter, so it outlives it.
    std::unique_ptr<ZnGenericParticle> n(emitter.Spawn());
    ASSERT_TRUE(n);
    EXPECT_EQ(n->X, 123.25);
    EXPECT_EQ(n->Y, -7.5);
    EXPECT_EQ(n->XSize, 0.5);
    EXPECT_EQ(n->YSize, 2.0);
}

TEST(ParticleUpdate, SpawnWithEmitSizeLandsInsideTheDisc)
{
    ZnGenericParticle kind;
    ZnGenericParticle emitter;
    emitter.EmitKind = &kind;
    emitter.X = 50;
    emitter.Y = 60;
    emitter.EmitSize = 10;
    // The position is random, so many draws are checked. The small allowance covers rounding for a
    // point right on the rim.
    for (int i = 0; i < 200; ++i) {
        std::unique_ptr<ZnGenericParticle> n(emitter.Spawn());
        EXPECT_LE(std::hypot(n->X - 50, n->Y - 60), 10.0 + 1e-9);
    }
}

TEST(ParticleUpdate, SpawnWithoutEmitKindGivesNothing)
{
    ZnGenericParticle emitter;
    EXPECT_EQ(emitter.Spawn(), nullptr);
}

TEST(ParticleUpdate, EmissionAngleAndSpeed)
{
    // Angles are in degrees, with 0 toward negative Y and 90 toward positive X: xvel is speed *
    // sin(angle) and yvel is -speed * cos(angle). For 180 at speed 1.5 that gives 0 and 1.5.
    struct Case {
        double angle, speed, xvel, yvel;
    } cases[] = {
        {90, 2, 2, 0},
        {0, 2, 0, -2},
        {180, 1.5, 0, 1.5},
        {270, 3, -3, 0},
    };
    for (const Case& c : cases) {
        ZnGenericParticle kind;
        // Equal ends shrink each random range to one value, which makes the launch predictable.
        kind.Emission_AngleStart = kind.Emission_AngleEnd = c.angle;
        kind.Emission_VelocityStart = kind.Emission_VelocityEnd = c.speed;
        ZnGenericParticle emitter;
        emitter.EmitKind = &kind;
        std::unique_ptr<ZnGenericParticle> n(emitter.Spawn());
        // The sine or cosine of a converted angle misses zero by a tiny amount, so exact equality
        // would fail.
        EXPECT_NEAR(n->XVel, c.xvel, 1e-7) << "angle " << c.angle;
        EXPECT_NEAR(n->YVel, c.yvel, 1e-7) << "angle " << c.angle;
    }
}

TEST(ParticleUpdate, EmissionRangesAreDrawnInThousandths)
{
    ZnGenericParticle kind;
    // The ends become whole thousandths before the draw, here 1000 to 2000, and the result is
    // divided back. At 90 degrees the whole speed goes into XVel, so XVel shows the drawn number
    // directly. For the rotation both ends truncate to 10000, leaving only 10.0; rounding 10000.9
    // would have let 10.001 through.
    kind.Emission_VelocityStart = 1.0;
    kind.Emission_VelocityEnd = 2.0;
    kind.Emission_AngleStart = 90;
    kind.Emission_AngleEnd = 90;
    kind.Emission_RStart = 10.0005;  // truncated to 10.000
    kind.Emission_REnd = 10.0009;
    ZnGenericParticle emitter;
    emitter.EmitKind = &kind;
    for (int i = 0; i < 100; ++i) {
        std::unique_ptr<ZnGenericParticle> n(emitter.Spawn());
        EXPECT_GE(n->XVel, 1.0);
        EXPECT_LE(n->XVel, 2.0);
        double thousandths = n->XVel * 1000;
        EXPECT_NEAR(thousandths, std::round(thousandths), 1e-6);
        EXPECT_NEAR(n->Rotation, 10.0, 1e-12);
    }
}

TEST(ParticleUpdate, ZeroVelocityStartKeepsTheKindsVelocityAndRotation)
{
    ZnGenericParticle kind;
    kind.XVel = 1.25;
    kind.YVel = -3;
    kind.Rotation = 33;
    // Only the far ends of the velocity and rotation ranges are set; their starts keep the
    // default. Neither range is drawn then, and the new particle keeps what it copied from the
    // kind.
    kind.Emission_VelocityEnd = 50;
    kind.Emission_AngleStart = kind.Emission_AngleEnd = 90;
    kind.Emission_REnd = 100;
    ZnGenericParticle emitter;
    emitter.EmitKind = &kind;
    std::unique_ptr<ZnGenericParticle> n(emitter.Spawn());
    EXPECT_EQ(n->XVel, 1.25);
    EXPECT_EQ(n->YVel, -3);
    EXPECT_EQ(n->Rotation, 33);
}

TEST(ParticleUpdate, RandomImageWithoutShapeIsTileZero)
{
    ZnGenericParticle kind;
    kind.UseRandomImage = true;
    // A value other than 0, so the test can tell a reset to tile 0 from a value merely copied from
    // the kind.
    kind.RandomImage = 7;
    ZnGenericParticle emitter;
    emitter.EmitKind = &kind;
    std::unique_ptr<ZnGenericParticle> n(emitter.Spawn());
    EXPECT_EQ(n->RandomImage, 0);
}

TEST(ParticleUpdate, MotionUsesTheNewVelocity)
{
    ZnGenericParticle p;
    p.Life = -1;
    p.XVel = 1;
    p.YVel = 2;
    p.XAccel = 0.5;
    p.YAccel = -1;
    p.RVel = 3;
    p.RAccel = 1;
    p.XSize = 1;
    p.YSize = 1;
    p.XSizeVel = 0.1;
    p.XSizeAccel = 0.1;
    p.YSizeAccel = -0.25;
    CollectingEffect effect;
    p.Update(&effect);
    // Each velocity takes its acceleration first and the position then takes the new velocity:
    // XVel is 1 + 0.5 = 1.5 and X is 0 + 1.5. Moving first would leave X at 1. Rotation and size
    // follow the same order.
    EXPECT_EQ(p.XVel, 1.5);
    EXPECT_EQ(p.YVel, 1);
    EXPECT_EQ(p.X, 1.5);
    EXPECT_EQ(p.Y, 1);
    EXPECT_EQ(p.RVel, 4);
    EXPECT_EQ(p.Rotation, 4);
    EXPECT_DOUBLE_EQ(p.XSizeVel, 0.2);
    EXPECT_DOUBLE_EQ(p.XSize, 1.2);
    EXPECT_EQ(p.YSizeVel, -0.25);
    EXPECT_EQ(p.YSize, 0.75);
}

TEST(ParticleUpdate, Friction)
{
    // Friction takes 0.1 off the speed and keeps the direction. For (3, 4) the speed is 5, so both
    // parts are scaled by 4.9 / 5 = 0.98, giving 2.94 and 3.92. A speed of 0.1 or less becomes
    // zero, which also keeps a computed length of zero from being used as a divisor.
    struct Case {
        double xvel, yvel, xafter, yafter;
    } cases[] = {
        {0.05, 0, 0, 0},      // slower than the friction: stops
        {3, 4, 2.94, 3.92},   // 0.1 along the velocity
        {-3, 4, -2.94, 3.92},
        {0, 0, 0, 0},         // at rest stays at rest
        {0.06, 0.08, 0, 0},   // exactly the friction
        {2, 0, 1.9, 0},
        {1e-200, 0, 0, 0},    // the square underflows: still stops
    };
    for (const Case& c : cases) {
        ZnGenericParticle p;
        p.Life = -1;
        p.Friction = true;
        p.XVel = c.xvel;
        p.YVel = c.yvel;
        CollectingEffect effect;
        p.Update(&effect);
        EXPECT_DOUBLE_EQ(p.XVel, c.xafter) << c.xvel << "," << c.yvel;
        EXPECT_DOUBLE_EQ(p.YVel, c.yafter) << c.xvel << "," << c.yvel;
        // X started at 0, so it equals the velocity from before friction was applied.
        EXPECT_EQ(p.X, c.xvel) << "moves before friction";
        EXPECT_FALSE(std::isnan(p.XVel) || std::isnan(p.YVel));
    }
}

TEST(ParticleUpdate, AlphaFunctionZero)
{
    // Opacity rises by 0.2 per age up to 1, then from half of Life falls as 2 * (1 - age / Life):
    // at age 75 of 100 that is 0.5. At age 140 the formula is negative and is clamped to 0. Life
    // -1 fades in but never out, and Life 0 gives 0.
    struct Case {
        int life, age;
        double opacity;
    } cases[] = {
        {100, 1, 0.2}, {100, 4, 0.8}, {100, 5, 1.0},  {100, 50, 1.0},  {100, 75, 0.5},
        {100, 100, 0}, {100, 140, 0}, {-1, 3, 0.6000000000000001}, {-1, 500, 1.0}, {0, 7, 0},
    };
    for (const Case& c : cases) {
        ZnGenericParticle p;
        p.UseAlphaFunctions = true;
        p.Life = c.life;
        // Update raises Age before it computes the opacity, so the particle starts one below the
        // age under test.
        p.Age = c.age - 1;
        // Matches none of the expected values, so a case cannot pass by leaving Opacity untouched.
        p.Opacity = 0.123;
        CollectingEffect effect;
        p.Update(&effect);
        EXPECT_DOUBLE_EQ(p.Opacity, c.opacity) << "Life " << c.life << " age " << c.age;
    }
}

TEST(ParticleUpdate, OtherAlphaFunctionsHoldFullOpacity)
{
    ZnGenericParticle p;
    p.UseAlphaFunctions = true;
    p.AlphaFunc = 3;
    p.Life = 100;
    p.Opacity = 0.3;
    CollectingEffect effect;
    // This is age 1, where function 0 would give 0.2, so a result of 1 shows that there is no
    // fade-in either.
    p.Update(&effect);
    EXPECT_EQ(p.Opacity, 1.0);
}

TEST(ParticleUpdate, OpacityIsClampedAfterItsVelocity)
{
    // The velocity takes its acceleration before it is added: 0.1 + 0.05 = 0.15, and 0.5 + 0.15 =
    // 0.65. The other two cases reach 1.1 and -0.2 and are clamped.
    struct Case {
        double opacity, vel, accel, after;
    } cases[] = {{0.9, 0.2, 0, 1.0}, {0.1, -0.3, 0, 0.0}, {0.5, 0.1, 0.05, 0.65}};
    for (const Case& c : cases) {
        ZnGenericParticle p;
        p.Life = -1;
        p.Opacity = c.opacity;
        p.VOpacity = c.vel;
        p.AOpacity = c.accel;
        CollectingEffect effect;
        p.Update(&effect);
        EXPECT_DOUBLE_EQ(p.Opacity, c.after);
    }
}

TEST(ParticleUpdate, AgeWrapsInsteadOfOverflowing)
{
    ZnGenericParticle p;
    p.Life = -1;
    p.Age = 2147483647;
    CollectingEffect effect;
    p.Update(&effect);
    // Signed overflow is undefined in C++, so the count must not be raised as a plain int. The
    // lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(p.Age, -2147483647 - 1);
}

TEST(ParticleUpdate, UpdatingInGroupsGivesTheSameNumbers)
{
    // Particles that use every step of an update, each a little different.
    std::vector<ZnGenericParticle> one(11), group;
    for (size_t i = 0; i < one.size(); ++i) {
        ZnGenericParticle& p = one[i];
        // Every third particle is endless. The others have lives of 21 to 30, so they die within
        // the 40 frames and go on being updated while dead, in both runs.
        p.Life = i % 3 == 0 ? -1 : static_cast<int>(20 + i);
        p.Friction = i % 2 == 0;
        p.UseAlphaFunctions = i % 4 == 1;
        // Particles 1, 5 and 9 use alpha functions, and 9 alone takes a nonzero one, so particles
        // in different branches are updated side by side.
        p.AlphaFunc = i == 9 ? 2 : 0;
        p.XVel = 3.0 / (1 + i);
        p.YVel = -1.7 * i;
        p.XAccel = 0.013 * i;
        p.YAccel = 0.1;
        p.Opacity = 0.5;
        p.VOpacity = -0.01 * i;
        p.AOpacity = 0.001;
        p.RVel = 1.5;
        p.RAccel = 0.25 * i;
        p.XSize = p.YSize = 1;
        p.XSizeVel = 0.01;
        p.YSizeAccel = -0.002 * i;
    }
    // Friction's awkward velocities: at rest, so slow that the square
    // vanishes, infinite and not a number; and one without friction between.
    const double awkward[][2] = {{0, 0}, {1e-200, -1e-200}, {INFINITY, 1}, {NAN, 0.5}, {0.05, 0}, {2, -3}};
    for (size_t i = 0; i < std::size(awkward); ++i) {
        ZnGenericParticle p;
        p.Life = -1;
        p.Friction = i != 5;
        p.XVel = awkward[i][0];
        p.YVel = awkward[i][1];
        one.push_back(p);
    }
    // Copied only after the last push_back, so both runs start from identical particles.
    group = one;
    CollectingEffect effect;
    for (int frame = 0; frame < 40; ++frame) {
        for (ZnGenericParticle& p : one)
            p.Update(&effect);
        std::vector<ZnGenericParticle*> pointers;
        for (ZnGenericParticle& p : group)
            pointers.push_back(&p);
        // Passes on at most kGroupSize pointers at a time. The last call gets whatever is left of
        // the 17, so a partly filled group must work too.
        for (size_t at = 0; at < pointers.size(); at += ZnGenericParticle::kGroupSize)
            ZnGenericParticle::UpdateGroup(&pointers[at],
                                           static_cast<int>(std::min<size_t>(ZnGenericParticle::kGroupSize,
                                                                             pointers.size() - at)),
                                           &effect);
    }
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].Dead, group[i].Dead) << i;
        EXPECT_EQ(one[i].Age, group[i].Age) << i;
        for (unsigned id = 0; id < 26; ++id) {
            double a = 0, b = 0;
            one[i].GetDouble(id, a);
            group[i].GetDouble(id, b);
            EXPECT_EQ(BitsOf(a), BitsOf(b))
                << "particle " << i << " real " << id << ": " << a << " " << b;  // bit for bit
        }
    }
}

TEST(ParticleProperties, EveryIdReachesItsField)
{
    ZnGenericParticle p;
    for (unsigned id = 0; id < 14; ++id) {
        bool v = false;
        // Bool id 9 has no field behind it: both calls refuse it.
        if (id == 9) {
            EXPECT_FALSE(p.SetBool(id, true));
            EXPECT_FALSE(p.GetBool(id, v));
            continue;
        }
        EXPECT_TRUE(p.SetBool(id, true)) << id;
        EXPECT_TRUE(p.GetBool(id, v) && v) << id;
    }
    for (unsigned id = 0; id < 14; ++id) {
        int v = 0;
        EXPECT_TRUE(p.SetInt(id, 100 + static_cast<int>(id))) << id;
        EXPECT_TRUE(p.GetInt(id, v));
        EXPECT_EQ(v, 100 + static_cast<int>(id));
    }
    for (unsigned id = 0; id < 26; ++id) {
        double v = 0;
        EXPECT_TRUE(p.SetDouble(id, 0.5 + id)) << id;
        EXPECT_TRUE(p.GetDouble(id, v));
        EXPECT_EQ(v, 0.5 + id);
    }
    // A few ids against the fields they name.
    EXPECT_TRUE(p.Emitter && p.Dead && p.UseCustomShape && p.UseRandomImage && !p.UseSpecificImage);
    EXPECT_EQ(p.Life, 100);
    EXPECT_EQ(p.RandomImage, 105);
    EXPECT_EQ(p.SpecificImage, 106);
    EXPECT_EQ(p.Age, 109);
    EXPECT_EQ(p.AlphaFunc, 113);
    EXPECT_EQ(p.Opacity, 0.5);
    EXPECT_EQ(p.X, 12.5);
    EXPECT_EQ(p.Y, 13.5);
    EXPECT_EQ(p.Emission_AngleStart, 18.5);
    EXPECT_EQ(p.Emission_YSize, 25.5);
}

TEST(ParticleProperties, UnknownIdsChangeNothing)
{
    ZnGenericParticle p;
    bool b = true;
    int i = 7;
    double d = 7;
    EXPECT_FALSE(p.GetBool(9, b));
    EXPECT_FALSE(p.GetBool(14, b));
    EXPECT_FALSE(p.GetInt(14, i));
    // An id above the int range would turn negative if converted to int and slip under a check of
    // the upper bound alone.
    EXPECT_FALSE(p.SetInt(4000000000u, 1));
    EXPECT_FALSE(p.GetDouble(26, d));
    EXPECT_FALSE(p.SetDouble(26, 1.0));
    EXPECT_TRUE(b);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(d, 7);
}

TEST(ParticleProperties, ColorKeepsTheRecordLayout)
{
    ZnGenericParticle p;
    p.SetColor(0xAB0080FFul);
    // The top byte is dropped and the lower three keep their order.
    EXPECT_EQ(p.Color, 0x000080FFu);
}

TEST(ParticleCopy, CopiesEveryFieldAndReference)
{
    ZnGenericParticle kind;
    ZnGenericParticle p;
    p.EmitKind = &kind;
    p.Color = 0x123456;
    for (unsigned id = 0; id < 14; ++id)
        p.SetBool(id, id % 2 == 0);
    // Set directly because no bool id reaches it.
    p.UseSpecificImage = true;
    for (unsigned id = 0; id < 14; ++id)
        p.SetInt(id, static_cast<int>(id * 3));
    for (unsigned id = 0; id < 26; ++id)
        p.SetDouble(id, id * 1.5);
    std::unique_ptr<ZnGenericParticle> c(p.Copy());
    // The copy points to the same kind rather than to a clone of it.
    EXPECT_EQ(c->EmitKind, &kind);
    EXPECT_EQ(c->ShapeOverlay, p.ShapeOverlay);
    EXPECT_EQ(c->Color, 0x123456u);
    EXPECT_TRUE(c->UseSpecificImage);
    for (unsigned id = 0; id < 14; ++id) {
        bool a = false, b = false;
        // For id 9 both calls return false and leave a and b at false, so the gap needs no special
        // case here.
        EXPECT_EQ(p.GetBool(id, a), c->GetBool(id, b));
        EXPECT_EQ(a, b) << id;
        int x = 0, y = 0;
        c->GetInt(id, y);
        p.GetInt(id, x);
        EXPECT_EQ(x, y) << id;
    }
    for (unsigned id = 0; id < 26; ++id) {
        double x = 0, y = 0;
        p.GetDouble(id, x);
        c->GetDouble(id, y);
        EXPECT_EQ(x, y) << id;
    }
}

}  // namespace
