// What overlays put on a software target, on both draw paths: colour,
// transparency, blending, tiles, angle, scale, position and layer shifts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/Turning.h"
#include "engine/render/Vexel.h"
#include "engine/render/ZnRenderTarget.h"
#include "engine/render/ZnTiledOverlay.h"
#include "tests/engine/render/TestImages.h"

namespace {

using DrawPath = ZnRenderTarget::DrawPath;

// Colours are ARGB with alpha in the top byte. Targets are cleared to this opaque black, so a
// pixel that no draw touched can be told from a drawn one.
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

std::string Hex(std::uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

// Each colour channel within `tolerance` (edges of blending round differently per path).
::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected, int tolerance = 3)
{
    // Shifts 0, 8 and 16 cover blue, green and red; the alpha byte is not compared.
    for (int shift = 0; shift < 24; shift += 8) {
        // Signed values, because the difference is taken both ways and one of the two may be
        // negative.
        const int a = static_cast<int>(actual >> shift & 0xFF), e = static_cast<int>(expected >> shift & 0xFF);
        if (a - e > tolerance || e - a > tolerance)
            return ::testing::AssertionFailure() << Hex(actual) << " is not " << Hex(expected);
    }
    return ::testing::AssertionSuccess();
}

// Each TEST_P below runs once per draw path on a fresh 64 x 64 target, so both paths have to meet
// the same expectations.
class OverlayDraw : public ::testing::TestWithParam<DrawPath> {
protected:
    void SetUp() override
    {
        std::string why;
        target = ZnRenderTarget::CreateOffscreen(64, 64, "software", &why);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // target without checking it for null.
        ASSERT_TRUE(target) << why;
        target->SetDrawPath(GetParam());
        target->Clear(kBlack);
        // This size is global rather than part of the target, so it is set to match before each
        // test.
        VEXEL::SetScreenSize(64, 64);
    }

    // Copies the whole target back on each call and picks one pixel from the rows, which lie one
    // after another: (32, 32) is at 32 * 64 + 32 = 2080. An unexpected size gives 0 instead of a
    // read past the end.
    std::uint32_t Pixel(int x, int y)
    {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(target->ReadPixels(pixels));
        return pixels.size() == 64u * 64u ? pixels[static_cast<size_t>(y * 64 + x)] : 0;
    }

    // A fresh overlay on `path`, centred at (32, 32).
    void Load(ZnTiledOverlay& o, const std::string& path, int columns = 1, int rows = 1, int count = 1)
    {
        ASSERT_TRUE(o.Init(path.c_str(), nullptr, columns, rows, count)) << o.LoadError();
        // The centre lies on the border between pixels 31 and 32. A 16 x 16 image therefore covers
        // 24 to 39 both ways, and a 20 x 4 bar covers 22 to 41 across and 30 to 33 down.
        o.SetScreenPosCenter(32, 32);
    }

    std::unique_ptr<ZnRenderTarget> target;
};

TEST_P(OverlayDraw, ColourMultipliesTheImage)
{
    ZnTiledOverlay o(0);
    Load(o, testimages::Solid("white16.png", 16, 16, kWhite));
    o.SetColor(0xFFFF8000);
    o.DrawTo(target.get());
    // White multiplied by a colour gives that colour, so the expected value is simply the one that
    // was set.
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFFFF8000));
    EXPECT_TRUE(Near(Pixel(39, 39), 0xFFFF8000));  // the tile covers 24..39
    // Two pixels outside the tile on either side, which catches a tile drawn too large or in the
    // wrong place.
    EXPECT_TRUE(Near(Pixel(41, 41), kBlack));
    EXPECT_TRUE(Near(Pixel(22, 22), kBlack));
}

TEST_P(OverlayDraw, TransparencyFadesTheImage)
{
    struct Case {
        std::uint32_t color;
        int transparency;
        int gray;  // expected level of white drawn over black
    };
    // Transparency is a percentage taken off the colour's alpha: 25 leaves 255 * 0.75 = 191, and
    // alpha 0x80 with transparency 50 leaves 128 * 0.5 = 64.
    const Case cases[] = {
        {kWhite, 0, 255}, {kWhite, 25, 191}, {kWhite, 50, 127}, {kWhite, 100, 0},
        {kWhite, 150, 0},  // clamped to 100
        {kWhite, -20, 255},  // clamped to 0
        {0x80FFFFFF, 0, 128}, {0x80FFFFFF, 50, 64},  // the colour's alpha counts too
    };
    ZnTiledOverlay o(0);
    Load(o, testimages::Solid("white16.png", 16, 16, kWhite));
    for (const Case& c : cases) {
        // Without this the previous case would shine through a transparent draw and raise its
        // level.
        target->Clear(kBlack);
        o.SetColor(c.color);
        o.SetTransparency(c.transparency);
        o.DrawTo(target.get());
        const auto g = static_cast<std::uint32_t>(c.gray);
        EXPECT_TRUE(Near(Pixel(32, 32), 0xFF000000 | g << 16 | g << 8 | g))
            << "colour " << Hex(c.color) << " transparency " << c.transparency;
    }
}

TEST_P(OverlayDraw, AdditiveBlendingAddsAlphaBlendingCovers)
{
    ZnTiledOverlay o(0);
    Load(o, testimages::Solid("white16.png", 16, 16, kWhite));
    o.SetColor(0xFFFF0000);
    o.DrawTo(target.get());
    o.SetColor(0xFF00FF00);
    // The target is not cleared between the additive draws, since each one has to add to what is
    // already there.
    o.SetAdditiveBlending(true);
    o.DrawTo(target.get());
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFFFFFF00));  // red + green

    // Half of 255 is 127, or 0x7F, which is what the blue channel gains on top of the yellow.
    o.SetTransparency(50);
    o.SetColor(0xFF0000FF);
    o.DrawTo(target.get());
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFFFFFF7F));  // + half blue

    target->Clear(kBlack);
    o.SetAdditiveBlending(false);
    // Left at 50, the green would cover just half of the red and the last check would fail.
    o.SetTransparency(0);
    o.SetColor(0xFFFF0000);
    o.DrawTo(target.get());
    o.SetColor(0xFF00FF00);
    o.DrawTo(target.get());
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFF00FF00));  // green covers red
}

TEST_P(OverlayDraw, CurrentImageChoosesTheTile)
{
    struct Grid {
        int columns, rows, count;
    };
    // The last grid has six cells but a count of five, so its image 5 must show tile 4 and not the
    // uncounted sixth cell.
    for (const Grid& g : {Grid{1, 1, 1}, Grid{4, 2, 8}, Grid{4, 4, 16}, Grid{3, 2, 5}}) {
        ZnTiledOverlay o(480);
        const std::string name = "grid" + std::to_string(g.columns) + "x" + std::to_string(g.rows) + ".png";
        Load(o, testimages::Grid(name, g.columns, g.rows, 8), g.columns, g.rows, g.count);
        EXPECT_EQ(o.GetImageCount(), static_cast<unsigned>(g.count));
        // The size is that of one tile, not of the sheet: a 4 x 2 grid is 32 x 16 pixels and still
        // reports 8 x 8.
        EXPECT_EQ(o.GetWidth(), 8);
        EXPECT_EQ(o.GetHeight(), 8);
        // Runs one past the count on purpose, to reach the case where the last image is kept.
        for (int i = 0; i <= g.count; ++i) {
            target->Clear(kBlack);
            o.SetCurrentImage(static_cast<unsigned>(i));
            o.SetScreenPosCenter(32, 32);
            o.DrawTo(target.get());
            const int drawn = i < g.count ? i : g.count - 1;  // beyond the count: the last image
            EXPECT_TRUE(Near(Pixel(32, 32), testimages::TileColor(drawn)))
                << g.columns << "x" << g.rows << " image " << i;
        }
    }
}

// A 20 x 4 bar, left half red, right half green, centred at (32, 32).
TEST_P(OverlayDraw, AngleTurnsClockwiseAboutTheCentre)
{
    const std::string bar = testimages::Write("bar.png", 20, 4, [](int x, int) {
        return x < 10 ? 0xFFFF0000u : 0xFF00FF00u;
    });
    struct Case {
        const char* how;
        int angle;  // degrees
        bool thousandths;
        std::uint32_t right, below, left, above;  // 7 pixels from the centre
    };
    // At 90 degrees the green right half swings down and the red left half swings up, so the
    // points to the right and left are bare. 540 is a full turn plus 180, which swaps the halves.
    const Case cases[] = {
        {"SetAngle(0)", 0, false, 0xFF00FF00, kBlack, 0xFFFF0000, kBlack},
        {"SetAngle(90)", 90, false, kBlack, 0xFF00FF00, kBlack, 0xFFFF0000},
        {"Set1000Angle(90000)", 90000, true, kBlack, 0xFF00FF00, kBlack, 0xFFFF0000},
        {"SetAngle(-90)", -90, false, kBlack, 0xFFFF0000, kBlack, 0xFF00FF00},
        {"SetAngle(540)", 540, false, 0xFFFF0000, kBlack, 0xFF00FF00, kBlack},
    };
    ZnTiledOverlay o(0);
    Load(o, bar);
    // One overlay serves all cases, so each call has to replace the angle. If angles added up, the
    // third case would stand at 180 instead of 90.
    for (const Case& c : cases) {
        target->Clear(kBlack);
        if (c.thousandths)
            o.Set1000Angle(c.angle);
        else
            o.SetAngle(c.angle);
        o.DrawTo(target.get());
        // The middles of pixels 39 and 24 are at 39.5 and 24.5, so both points lie 7.5 from the
        // centre at 32.
        EXPECT_TRUE(Near(Pixel(39, 32), c.right)) << c.how;
        EXPECT_TRUE(Near(Pixel(32, 39), c.below)) << c.how;
        EXPECT_TRUE(Near(Pixel(24, 32), c.left)) << c.how;
        EXPECT_TRUE(Near(Pixel(32, 24), c.above)) << c.how;
    }
}

TEST_P(OverlayDraw, ScaleGrowsAboutTheCentreAndNegativeMirrors)
{
    const std::string halves = testimages::Write("halves.png", 10, 10, [](int x, int) {
        return x < 5 ? 0xFFFF0000u : 0xFF00FF00u;
    });
    ZnTiledOverlay o(0);
    Load(o, halves);
    o.SetScale(2.0f, 2.0f);
    EXPECT_TRUE(o.IsScaled());
    o.DrawTo(target.get());
    // The doubled image covers 22 to 41, so 40 is inside it, while the 44 checked below is
    // outside.
    EXPECT_TRUE(Near(Pixel(32 + 8, 32), 0xFF00FF00));  // 20 x 20 about (32, 32)
    EXPECT_TRUE(Near(Pixel(32 - 8, 32 + 8), 0xFFFF0000));
    EXPECT_TRUE(Near(Pixel(32 + 12, 32), kBlack));

    target->Clear(kBlack);
    // Replaces the scale of 2, so the image covers 27 to 36 again. The minus sign swaps left and
    // right: green now shows at 29 and red at 35.
    o.SetScale(-1.0f, 1.0f);
    o.DrawTo(target.get());
    EXPECT_TRUE(Near(Pixel(29, 32), 0xFF00FF00));
    EXPECT_TRUE(Near(Pixel(35, 32), 0xFFFF0000));
}

TEST(OverlayScale, ScaledOnlyBeyondTheTolerance)
{
    struct Case {
        float x, y;
        bool scaled;
    };
    ZnTiledOverlay o(0);
    // A deviation of 0.0005 still counts as unscaled and one of 0.002 does not, so the limit lies
    // between them. One axis beyond it is enough.
    for (const Case& c : {Case{1.0f, 1.0f, false}, Case{1.0005f, 0.9995f, false}, Case{1.002f, 1.0f, true},
                          Case{1.0f, 0.998f, true}, Case{0.5f, 0.5f, true}}) {
        o.SetScale(c.x, c.y);
        EXPECT_EQ(o.IsScaled(), c.scaled) << c.x << ", " << c.y;
    }
}

TEST_P(OverlayDraw, LayerShiftMovesEverythingOnItsLayer)
{
    // The constructor's number is the layer, which is also the index into g_fShiftX and g_fShiftY.
    ZnTiledOverlay onLayer(3), elsewhere(4);
    Load(onLayer, testimages::Solid("white4.png", 4, 4, kWhite));
    Load(elsewhere, testimages::Solid("white4.png", 4, 4, kWhite));
    onLayer.SetScreenPos(10, 10);
    elsewhere.SetScreenPos(10, 40);
    g_fShiftX[3] = 20.0f;
    g_fShiftY[3] = 5.0f;
    // GetX and GetY include the layer's shift: 10 + 20 = 30 and 10 + 5 = 15.
    EXPECT_FLOAT_EQ(onLayer.GetX(), 30.0f);
    EXPECT_FLOAT_EQ(onLayer.GetY(), 15.0f);
    onLayer.DrawTo(target.get());
    elsewhere.DrawTo(target.get());
    // The shifts are global, so they are cleared right after the draws, or overlays on layer 3 in
    // later tests would move as well.
    g_fShiftX[3] = g_fShiftY[3] = 0.0f;
    EXPECT_TRUE(Near(Pixel(31, 16), kWhite));
    // The place where the square would be without the shift has to stay empty.
    EXPECT_TRUE(Near(Pixel(11, 11), kBlack));
    EXPECT_TRUE(Near(Pixel(11, 41), kWhite));
}

TEST_P(OverlayDraw, OpacityImageBecomesAlpha)
{
    const std::string white = testimages::Solid("white8.png", 8, 8, kWhite);
    // Both halves of the mask are opaque, so it is their brightness that becomes alpha: black
    // hides the image and white shows it.
    const std::string mask = testimages::Write("mask8.png", 8, 8, [](int x, int) {
        return x < 4 ? 0xFF000000u : 0xFFFFFFFFu;
    });
    ZnOverlay o(0);
    ASSERT_TRUE(o.Init(white.c_str(), mask.c_str())) << o.LoadError();
    o.SetScreenPos(0, 0);
    o.DrawTo(target.get());
    EXPECT_TRUE(Near(Pixel(1, 4), kBlack));
    EXPECT_TRUE(Near(Pixel(6, 4), kWhite));
}

TEST_P(OverlayDraw, NothingIsDrawnHiddenUnloadedOrWithoutTarget)
{
    ZnTiledOverlay unloaded(0);
    unloaded.DrawTo(target.get());
    ZnTiledOverlay o(0);
    Load(o, testimages::Solid("white16.png", 16, 16, kWhite));
    o.DrawTo(nullptr);
    o.Hide();
    EXPECT_FALSE(o.IsShown());
    EXPECT_FALSE(o.IsVisible());
    o.DrawTo(target.get());
    // The count shows that no draw reached the target at all, which the black pixel alone would
    // not prove.
    EXPECT_EQ(target->DrawCount(), 0u);
    EXPECT_TRUE(Near(Pixel(32, 32), kBlack));
    o.Show();
    EXPECT_TRUE(o.IsVisible());
}

INSTANTIATE_TEST_SUITE_P(BothPaths, OverlayDraw, ::testing::Values(DrawPath::PerSprite, DrawPath::Batched),
                         [](const auto& info) {
                             // Becomes the end of each test's name, so a failure tells which path
                             // it came from. GoogleTest needs these names to be distinct and free
                             // of blanks and punctuation.
                             return info.param == DrawPath::PerSprite ? "PerSprite" : "Batched";
                         });

TEST(OverlayLoad, ReportsWhyAnImageCannotBeUsed)
{
    const std::string grid = testimages::Grid("grid4x2.png", 4, 2, 8);
    struct Case {
        std::string path;
        int columns, rows, count;
        const char* reason;  // part of LoadError()
    };
    // The sheet is 4 x 2 tiles of 8 pixels, 32 x 16 in all. It has eight cells, so nine images do
    // not fit, and 64 columns would each get less than one pixel.
    const Case cases[] = {
        {(testimages::Folder() / "missing.png").string(), 1, 1, 1, "missing.png"},
        {grid, 0, 1, 1, "cannot hold"},
        {grid, 4, 2, 9, "cannot hold"},
        {grid, 64, 1, 1, "too small"},
        {"", 1, 1, 1, "no image"},
    };
    for (const Case& c : cases) {
        ZnTiledOverlay o(0);
        // Loads a good image first, so the checks after the failed Init show that the old image is
        // dropped and not kept.
        ASSERT_TRUE(o.Init(grid.c_str(), nullptr, 4, 2, 8));
        EXPECT_FALSE(o.Init(c.path.c_str(), nullptr, c.columns, c.rows, c.count)) << c.path;
        EXPECT_FALSE(o.IsLoaded());  // a failed Init keeps no image
        EXPECT_EQ(o.GetImageCount(), 0u);
        EXPECT_NE(std::string(o.LoadError()).find(c.reason), std::string::npos) << o.LoadError();
    }
}

// Small files that declare huge pictures are refused from their headers,
// before a decoder allocates for them (each once took gigabytes, or hung).
TEST(OverlayLoad, RefusesPicturesDeclaringMoreThanAGameShows)
{
    using Bytes = std::vector<std::uint8_t>;
    // JPEG stores its numbers with the high byte first, BMP and GIF with the low byte first, hence
    // a helper for each order.
    const auto be16 = [](int v) { return Bytes{std::uint8_t(v >> 8), std::uint8_t(v)}; };
    const auto le16 = [](int v) { return Bytes{std::uint8_t(v), std::uint8_t(v >> 8)}; };
    const auto le32 = [](std::uint32_t v) {
        return Bytes{std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
    };
    const auto cat = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // The size stands in the header alone. The 100 zero bytes of IDAT do not grow with it, so the
    // file stays small whatever it declares.
    const auto png = [&](std::uint32_t w, std::uint32_t h) {
        Bytes file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        Bytes header;
        testimages::png::Put32(header, w);
        testimages::png::Put32(header, h);
        header.insert(header.end(), {8, 6, 0, 0, 0});
        testimages::png::Chunk(file, "IHDR", header);
        testimages::png::Chunk(file, "IDAT", Bytes(100, 0));
        testimages::png::Chunk(file, "IEND", {});
        return file;
    };
    // A negative height means rows stored from the top down and is written here as two's
    // complement. INT32_MIN is the awkward one, because its positive counterpart does not fit in
    // 32 signed bits.
    const auto bmp = [&](std::int32_t w, std::int32_t h) {
        return cat({{'B', 'M'}, le32(70), le32(0), le32(54), le32(40), le32(std::uint32_t(w)), le32(std::uint32_t(h)),
                    le16(1), le16(24), le32(0), le32(16), Bytes(16, 0), Bytes(16, 0x7F)});
    };
    // The frame header holds the height before the width, the reverse of the parameters.
    const auto jpeg = [&](int w, int h) {
        return cat({{0xFF, 0xD8, 0xFF, 0xE0}, be16(16), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0},
                    {0xFF, 0xC0}, be16(17), {8}, be16(h), be16(w), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1},
                    {0xFF, 0xD9}});
    };
    const auto gif = [&](int screen, int w, int h) {
        return cat({{'G', 'I', 'F', '8', '9', 'a'}, le16(screen), le16(screen), {0, 0, 0},
                    {0x21, 0xF9, 4, 0, 0, 0, 0, 0}, {0x2C}, le16(0), le16(0), le16(w), le16(h), {0, 2, 2, 0x44, 1, 0, 0x3B}});
    };
    Bytes cutShortPng = png(16, 16);
    // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the checksum of IDAT and
    // its last 4 data bytes. At 16 x 16 the declared size is no reason to refuse the file.
    cutShortPng.resize(cutShortPng.size() - 20);
    Bytes svgAfterJpeg{0xFF, 0xD8, 0xFF, 0xCF, 0xFE, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A};
    for (char c : std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                              "<rect width=\"64\" height=\"64\" fill=\"red\"/></svg>"))
        svgAfterJpeg.push_back(static_cast<std::uint8_t>(c));
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;  // part of LoadError()
    };
    const char* const kTooLarge = "more than a game shows";
    // There are two limits. 16385 x 1 is one pixel over the longest side, while 16384 x 16384
    // keeps to that side but has about 268 million pixels in total.
    const Case cases[] = {
        {"png-huge.png", png(100000, 100000), kTooLarge},
        {"png-side.png", png(16385, 1), kTooLarge},
        {"png-budget.png", png(16384, 16384), kTooLarge},
        {"png-zero.png", png(0, 0), ""},
        // Cut short: the decoder would go on reading stale bytes (a 341-byte
        // one kept it busy for a minute).
        {"png-cut-short.png", cutShortPng, "cut short"},
        {"bmp-huge.bmp", bmp(30000, 30000), kTooLarge},
        {"bmp-top-down.bmp", bmp(8, INT32_MIN), kTooLarge},
        // The old core header's sizes are unsigned: 0xFFFF is 65 535 rows, not -1.
        {"bmp-core.bmp", cat({{'B', 'M'}, le32(34), le32(0), le32(26), le32(12), le16(14851), le16(0xFFFF), le16(1),
                              le16(24), Bytes(8, 0)}),
         kTooLarge},
        {"jpeg-huge.jpg", jpeg(65535, 65535), kTooLarge},
        // A GIF's decoder searches the file for any image it can decode (a
        // 59-byte one took 2.8 GB for a later image): GIFs are not read at all.
        {"gif.gif", gif(4, 1, 1), "not an image the game reads"},
        {"unknown.tga", Bytes(64, 0), "not an image the game reads"},
        // A JPEG header, then a picture of another kind: read as the JPEG it
        // claims to be (it is none), never handed to whichever decoder
        // recognises something further on.
        {"jpeg-then-svg.jpg", svgAfterJpeg, ""},
    };
    for (const Case& c : cases) {
        const std::string path = (testimages::Folder() / c.name).string();
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // file before Init opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        ZnTiledOverlay o(0);
        EXPECT_FALSE(o.Init(path.c_str(), nullptr, 1, 1, 1)) << c.name;
        EXPECT_NE(std::string(o.LoadError()).find(c.reason), std::string::npos) << c.name << ": " << o.LoadError();
    }
    // A picture at the limit still loads.
    const std::string widest = testimages::Solid("widest.png", 16384, 1, 0xFFFFFFFF);
    ZnTiledOverlay o(0);
    // 16384 is the longest side allowed, one less than the side refused above.
    EXPECT_TRUE(o.Init(widest.c_str(), nullptr, 1, 1, 1)) << o.LoadError();
}

TEST(OverlayOffScreen, MeasuresTheDrawnTileAgainstTheScreen)
{
    VEXEL::SetScreenSize(100, 80);
    ZnTiledOverlay o(0);
    ASSERT_TRUE(o.Init(testimages::Solid("white10.png", 10, 10, kWhite).c_str(), nullptr, 1, 1, 1));
    struct Case {
        int cx, cy;
        float scale;
        int angle;
        int margin;
        bool off;
    };
    // The tile reaches 5 pixels from its centre. At x = -4 its right edge is at 1 and still shows;
    // at -5 it is at 0 and the tile is off. A margin of 2 widens the screen enough to keep -5.
    // Scale 2 reaches 10 pixels, so -8 still shows, and at 45 degrees a corner reaches about 7.07,
    // so -6 does too.
    const Case cases[] = {
        {50, 40, 1, 0, 0, false},  {-4, 40, 1, 0, 0, false},  {-5, 40, 1, 0, 0, true},
        {105, 40, 1, 0, 0, true},  {104, 40, 1, 0, 0, false}, {50, -5, 1, 0, 0, true},
        {50, 85, 1, 0, 0, true},   {-5, 40, 1, 0, 2, false},  {-8, 40, 2, 0, 0, false},
        {-6, 40, 1, 45, 0, false},  // a turned corner still shows
    };
    for (const Case& c : cases) {
        // Scale and angle are set for each case, even to 1 and 0, so that none inherits them from
        // the case before.
        o.SetScale(c.scale, c.scale);
        o.SetAngle(c.angle);
        o.SetScreenPosCenter(c.cx, c.cy);
        EXPECT_EQ(o.OffScreen(c.margin), c.off) << c.cx << ", " << c.cy << " margin " << c.margin;
    }
    // The screen size is global, and the small one used here would otherwise carry over into later
    // tests.
    VEXEL::SetScreenSize(800, 600);
}

TEST(RecordingTarget, CountsDrawsAndBatchesRunsOfOneImageAndBlend)
{
    ZnTiledOverlay a(0), b(0);
    const std::string white = testimages::Solid("white4.png", 4, 4, kWhite);
    ASSERT_TRUE(a.Init(white.c_str(), nullptr, 1, 1, 1));
    // Loaded from the same file as a, yet its draws do not join a's batch, because batches go by
    // image object and not by path.
    ASSERT_TRUE(b.Init(white.c_str(), nullptr, 1, 1, 1));  // its own image
    // The recorder counts draws and keeps the last one but has no pixels, which is why ReadPixels
    // fails on it.
    auto recorder = ZnRenderTarget::CreateRecorder(64, 64);
    EXPECT_STREQ(recorder->RendererName(), "recorder");
    std::vector<std::uint32_t> pixels;
    EXPECT_FALSE(recorder->ReadPixels(pixels));

    recorder->SetDrawPath(DrawPath::Batched);
    for (int i = 0; i < 100; ++i)
        a.DrawTo(recorder.get());
    a.SetAdditiveBlending(true);
    a.DrawTo(recorder.get());  // blend changes: new batch
    b.DrawTo(recorder.get());  // image changes: new batch
    // Ends the last run before the counts are read: 100 + 1 + 1 = 102 draws in three batches,
    // namely the plain ones of a, its additive one, and b.
    recorder->Flush();
    EXPECT_EQ(recorder->DrawCount(), 102u);
    EXPECT_EQ(recorder->SubmitCount(), 3u);

    recorder->SetDrawPath(DrawPath::PerSprite);
    a.SetScreenPos(5, 6);
    a.SetColor(0xFF112233);
    a.SetTransparency(50);
    a.DrawTo(recorder.get());
    // On this path a draw is submitted by itself, without waiting for Flush: 3 + 1 = 4.
    EXPECT_EQ(recorder->SubmitCount(), 4u);
    const ZnDrawQuad& last = recorder->LastDraw();
    EXPECT_FLOAT_EQ(last.x, 5.0f);
    EXPECT_FLOAT_EQ(last.y, 6.0f);
    // Transparency has already been worked into the alpha byte, 255 * 0.5 = 127 or 0x7F, while the
    // colour channels stay as they were set.
    EXPECT_EQ(last.argb, 0x7F112233u);
    EXPECT_TRUE(last.additive);
}

TEST(RenderTarget, SavesItsPixelsAsPng)
{
    auto target = ZnRenderTarget::CreateOffscreen(8, 8, "software");
    ASSERT_TRUE(target);
    target->Clear(0xFF336699);
    const std::string path = (testimages::Folder() / "saved.png").string();
    std::string why;
    ASSERT_TRUE(target->SavePng(path.c_str(), &why)) << why;
    // Read back as an image and drawn again, unscaled.
    ZnTiledOverlay back(0);
    ASSERT_TRUE(back.Init(path.c_str(), nullptr, 1, 1, 1)) << back.LoadError();
    // An 8 x 8 image centred here covers the target exactly, so the first and last pixels, 0 and
    // 63, are its opposite corners.
    back.SetScreenPosCenter(4, 4);
    auto again = ZnRenderTarget::CreateOffscreen(8, 8, "software");
    ASSERT_TRUE(again);
    // A background unlike the saved colour, so a draw that did nothing would be noticed.
    again->Clear(kBlack);
    back.DrawTo(again.get());
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(again->ReadPixels(pixels));
    // Compared exactly, without a tolerance: an opaque, unscaled image must survive saving,
    // loading and drawing unchanged.
    EXPECT_EQ(pixels.at(0), 0xFF336699u);
    EXPECT_EQ(pixels.at(63), 0xFF336699u);
    EXPECT_FALSE(ZnRenderTarget::CreateOffscreen(0, 8, "software", &why));
    EXPECT_FALSE(ZnRenderTarget::CreateOffscreen(8, 8, "no-such-renderer", &why));
    EXPECT_NE(why.find("no-such-renderer"), std::string::npos) << why;
}

}  // namespace

// The table of whole degrees gives the numbers computing them gives; other
// angles, however large or NaN, are computed.
TEST(Turning, TableMatchesTheComputationForEveryAngle)
{
    // Whole degrees are mixed with fractions, a negative angle and values such as 1e20, which no
    // integer type can index a table with: converting them would be undefined in C++.
    for (float degrees : {0.0f, 1.0f, 45.0f, 90.0f, 359.0f, 0.5f, 359.5f, 360.0f, -90.0f, 1e20f, -1e20f}) {
        const turning::Turn table = turning::Of(degrees), computed = turning::Compute(degrees);
        // Exact equality is meant: a turn must not change by even the last bit depending on which
        // way it was obtained.
        EXPECT_EQ(table.c, computed.c) << degrees;
        EXPECT_EQ(table.s, computed.s) << degrees;
    }
    // NaN is unequal even to itself, so it cannot join the list above and gets a check of its own.
    EXPECT_TRUE(std::isnan(turning::Of(NAN).c));
}
