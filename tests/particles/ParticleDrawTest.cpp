// Drawing a particle: the state it pushes into its shared shape, and the
// pixels that come out of the software renderer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EffectFiles.h"
#include "engine/render/Vexel.h"
#include "engine/render/ZnRenderTarget.h"
#include "engine/render/ZnTiledOverlay.h"
#include "particles/ZnGenericParticle.h"

namespace {

// Draws generic particles in two ways: into an offscreen software target whose pixels are read
// back, and into a recorder that counts draws and keeps the last quad. The fixture owns a single
// tile shape, and the particles it builds borrow it. DrawTo writes the particle's colour and
// transparency into that shape before the quad goes to the target, so one draw can leave state
// behind for the next. The tests therefore reset the shape between draws or inspect what stayed in
// it.
constexpr int kSize = 64;

// Two 8x8 tiles: 0 opaque white, 1 opaque grey (128).
class ParticleDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        VEXEL::SetScreenSize(kSize, kSize);
        // A failed ASSERT in SetUp keeps the test body from running, so no test draws with an
        // unloaded shape or a null target.
        ASSERT_TRUE(shape.Init(testfiles::Source("tests/particles/data/tiles.png").c_str(), nullptr, 2, 1, 2))
            << shape.LoadError();
        std::string why;
        target = ZnRenderTarget::CreateOffscreen(kSize, kSize, "software", &why);
        ASSERT_TRUE(target) << why;
        target->SetDrawPath(ZnRenderTarget::DrawPath::PerSprite);
    }

    // A particle drawn with the shape at the centre of the target.
    ZnGenericParticle Particle()
    {
        ZnGenericParticle p;
        // Borrowed from the fixture, so the particle must not outlive the test.
        p.ShapeOverlay = &shape;
        p.XSize = p.YSize = 1;
        p.X = p.Y = kSize / 2;
        p.Opacity = 1;
        return p;
    }

    std::uint32_t Pixel(int x, int y)
    {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(target->ReadPixels(pixels));
        // Pixels lie row by row: (32, 32) is at 32 * 64 + 32 = 2080. A short read makes at() throw
        // instead of giving a stray value.
        return pixels.at(static_cast<size_t>(y * kSize + x));
    }

    ZnTiledOverlay shape{480};
    std::unique_ptr<ZnRenderTarget> target;
};

// Channels within one step of rounding.
void ExpectColor(std::uint32_t got, std::uint32_t want, const char* what)
{
    // Shifts 0, 8 and 16 visit blue, green and red. The alpha byte is not compared, so expected
    // colours may be written with or without it.
    for (int shift = 0; shift < 24; shift += 8) {
        // Signed ints, because an unsigned difference such as 0x3F - 0x40 would wrap to a huge
        // number.
        const int g = static_cast<int>(got >> shift & 0xFF), w = static_cast<int>(want >> shift & 0xFF);
        EXPECT_LE(std::abs(g - w), 1) << what << std::hex << ": got 0x" << got << ", want 0x" << want;
    }
}

TEST_F(ParticleDraw, Pixels)
{
    struct Case {
        const char* what;
        std::uint32_t background;
        // A plain function pointer: the lambdas capture nothing, so a case can change the particle
        // it is given but not the fixture.
        void (*setup)(ZnGenericParticle&);
        std::uint32_t centre;
    } cases[] = {
        {"white without colour", 0xFF000000, [](ZnGenericParticle&) {}, 0xFFFFFF},
        {"colour, red in the low byte", 0xFF000000,
         [](ZnGenericParticle& p) {
             p.UseColor = true;
             // Red FF, green 80, blue 00 counted from the low byte up; the pixel has red on top,
             // hence 0xFF8000.
             p.Color = 0x000080FF;
         },
         0xFF8000},
        {"opacity without alpha blending is ignored", 0xFF000000, [](ZnGenericParticle& p) { p.Opacity = 0.25; },
         0xFFFFFF},
        {"alpha blending at opacity 0.25", 0xFF000000,
         [](ZnGenericParticle& p) {
             p.AlphaBlending = true;
             // A quarter of 255 is 63.75, so 0x3F and 0x40 both pass within the tolerance of one
             // step.
             p.Opacity = 0.25;
         },
         0x3F3F3F},
        {"alpha blending at opacity 0 draws nothing", 0xFF102030,
         [](ZnGenericParticle& p) {
             p.AlphaBlending = true;
             p.Opacity = 0;
         },
         0x102030},
        {"additive blending adds to what is there", 0xFF400010,
         [](ZnGenericParticle& p) {
             // Channels are summed: red 40 + 00, green 00 + 80, blue 10 + 00 give 0x408010.
             p.AdditiveBlending = true;
             p.UseColor = true;
             p.Color = 0x00008000;  // green 128
         },
         0x408010},
        {"normal blending covers what is there", 0xFF400010,
         [](ZnGenericParticle& p) {
             p.UseColor = true;
             p.Color = 0x00008000;
         },
         0x008000},
        {"specific image", 0xFF000000,
         [](ZnGenericParticle& p) {
             p.UseSpecificImage = true;
             p.SpecificImage = 1;
         },
         0x808080},
        {"random image", 0xFF000000,
         [](ZnGenericParticle& p) {
             p.UseRandomImage = true;
             p.RandomImage = 1;
         },
         0x808080},
        {"specific image before random image", 0xFF000000,
         [](ZnGenericParticle& p) {
             p.UseSpecificImage = true;
             // Tile 0 is white and tile 1 grey, so the pixel shows which of the two settings won.
             p.SpecificImage = 0;
             p.UseRandomImage = true;
             p.RandomImage = 1;
         },
         0xFFFFFF},
        {"random image number without UseRandomImage", 0xFF000000,
         [](ZnGenericParticle& p) { p.RandomImage = 1; }, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        target->Clear(c.background);
        // The cases share one shape. Opacity 0.25, for example, leaves a transparency of 75 in it,
        // which must not leak into the next case.
        shape.SetTransparency(0);
        ZnGenericParticle p = Particle();
        c.setup(p);
        p.DrawTo(target.get());
        ExpectColor(Pixel(kSize / 2, kSize / 2), c.centre, c.what);
        // The 8 pixel tile centred on 32 begins at 28, so column 27 must still show the
        // background.
        ExpectColor(Pixel(kSize / 2 - 5, kSize / 2), c.background, "outside the tile");
        EXPECT_FALSE(p.Dead) << c.what;
    }
}

TEST_F(ParticleDraw, PushesTheWholeStateIntoTheSharedShape)
{
    auto recorder = ZnRenderTarget::CreateRecorder(kSize, kSize);
    ZnGenericParticle p = Particle();
    // The angle is truncated, not rounded: 45.9 becomes 45.
    p.Rotation = 45.9;
    p.XSize = 2;
    p.YSize = 0.5;
    p.AlphaBlending = true;
    p.Opacity = 0.25;
    p.UseColor = true;
    p.Color = 0x000080FF;
    p.AdditiveBlending = true;
    p.X = 20.7;
    p.Y = 30.2;
    p.DrawTo(recorder.get());
    ASSERT_EQ(recorder->DrawCount(), 1u);
    const ZnDrawQuad& q = recorder->LastDraw();
    // Sizes scale the 8x8 tile: 8 * 2 = 16 wide and 8 * 0.5 = 4 high. With its centre at 20, the
    // quad's left edge is at 12.
    EXPECT_EQ(q.angle, 45.0f);
    EXPECT_EQ(q.w, 16.0f);
    EXPECT_EQ(q.h, 4.0f);
    EXPECT_EQ(q.x + q.w / 2, 20.0f);  // centre at the truncated position
    EXPECT_EQ(q.y + q.h / 2, 30.0f);
    EXPECT_TRUE(q.additive);
    // Red and blue change places on the way into the shape and alpha is set to FF; the opacity
    // travels separately, as a transparency of 100 - 25 = 75.
    EXPECT_EQ(shape.GetColor(), 0xFFFF8000u);
    EXPECT_EQ(shape.GetTransparency(), 75);

    // The next particle's state replaces all of it, except a transparency
    // that its out-of-range opacity leaves untouched.
    ZnGenericParticle next = Particle();
    next.AlphaBlending = true;
    next.Opacity = 2.5;
    next.DrawTo(recorder.get());
    // Without UseColor the shape is set to white, which removes the previous particle's tint.
    EXPECT_EQ(shape.GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(shape.GetTransparency(), 75);
    EXPECT_FALSE(recorder->LastDraw().additive);
    EXPECT_EQ(recorder->LastDraw().angle, 0.0f);
    EXPECT_EQ(recorder->LastDraw().w, 8.0f);
}

TEST_F(ParticleDraw, OffScreenParticleDiesUndrawn)
{
    auto recorder = ZnRenderTarget::CreateRecorder(kSize, kSize);
    struct Case {
        // Being partly visible is enough to live: at x = -3 the tile spans -7 to 1. The value
        // 1e300 fits no int, so the position has to be judged before it is converted.
        double x, y;
        bool dead;
    } cases[] = {{-100, 32, true}, {32, 1000, true}, {1e300, 0, true}, {-3, 32, false}, {32, 32, false}};
    for (const Case& c : cases) {
        ZnGenericParticle p = Particle();
        p.X = c.x;
        p.Y = c.y;
        // The recorder's count runs on across the cases, so each one is judged by the difference.
        const auto before = recorder->DrawCount();
        p.DrawTo(recorder.get());
        EXPECT_EQ(p.Dead, c.dead) << c.x << "," << c.y;
        EXPECT_EQ(recorder->DrawCount() - before, c.dead ? 0u : 1u);
    }
}

TEST_F(ParticleDraw, WithoutShapeNothingIsDrawnAndNothingDies)
{
    auto recorder = ZnRenderTarget::CreateRecorder(kSize, kSize);
    ZnGenericParticle p;
    // Far enough out to die if it had a shape; the missing shape is noticed first and leaves the
    // particle alive.
    p.X = -1000;
    p.DrawTo(recorder.get());
    EXPECT_EQ(recorder->DrawCount(), 0u);
    EXPECT_FALSE(p.Dead);
}

TEST_F(ParticleDraw, NonFiniteStateStaysDefined)
{
    auto recorder = ZnRenderTarget::CreateRecorder(kSize, kSize);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    ZnGenericParticle p = Particle();
    p.Rotation = nan;
    p.XSize = 1e300;
    p.YSize = -inf;
    p.AlphaBlending = true;
    p.Opacity = nan;
    p.DrawTo(recorder.get());  // no undefined conversion (checked under UBSan)
    ZnGenericParticle q = Particle();
    // Comparisons with NaN are false, yet such a position has to end up on the off-screen side.
    q.X = nan;
    q.DrawTo(recorder.get());
    EXPECT_TRUE(q.Dead);
}

}  // namespace
