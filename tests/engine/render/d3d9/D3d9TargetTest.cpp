// The Direct3D 9 render target (a hidden window's device, read back) and
// images through the Windows Imaging Component.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ZnImage.h"
#include "engine/render/ZnRenderTarget.h"

namespace {

using DrawPath = ZnRenderTarget::DrawPath;

// An image of one colour, given as 0xAARRGGBB.
std::shared_ptr<ZnImage> Solid(int width, int height, std::uint32_t argb)
{
    return ZnImage::FromPixels(width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), argb));
}

// A quad of the whole image.
ZnDrawQuad Quad(const ZnImage& image, float x, float y, float w, float h, std::uint32_t argb = 0xFFFFFFFF)
{
    // Zeroed first, so angle, source offset, mirroring and additive blending are off unless a test
    // sets them.
    ZnDrawQuad q{};
    q.srcW = static_cast<float>(image.Width());
    q.srcH = static_cast<float>(image.Height());
    q.x = x;
    q.y = y;
    q.w = w;
    q.h = h;
    q.argb = argb;
    return q;
}

// Each channel within `tolerance` of the expected colour.
::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected, int tolerance = 3)
{
    // Shifts 0, 8 and 16 compare blue, green and red. The top byte is left out, so a wrong opacity
    // goes unnoticed here; tests that care about it look at the top byte themselves.
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>(actual >> shift & 0xFF), e = static_cast<int>(expected >> shift & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08x, expected 0x%08x", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

std::filesystem::path Folder()
{
    // Without the variable the folder is made below the current directory.
    const char* bin = std::getenv("ZN_BINARY_DIR");
    auto dir = std::filesystem::path(bin ? bin : ".") / "testhome" / "images-d3d9";
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs each TEST_P once per draw path, with a fresh 32 by 32 target every time.
class D3d9Draw : public ::testing::TestWithParam<DrawPath> {
protected:
    void SetUp() override
    {
        std::string why;
        target = ZnRenderTarget::CreateOffscreen(32, 32, nullptr, &why);
        ASSERT_TRUE(target) << why;
        // Chosen before anything is drawn, so the whole picture goes through one path.
        target->SetDrawPath(GetParam());
    }

    // Reads the whole target back for each call. It returns a value, so it can use EXPECT but not
    // ASSERT; after a failed read the size check gives 0 instead of reading past the end.
    std::uint32_t At(int x, int y)
    {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(target->ReadPixels(pixels));
        return pixels.size() == 32u * 32u ? pixels[static_cast<std::size_t>(y * 32 + x)] : 0;
    }

    std::unique_ptr<ZnRenderTarget> target;
};

TEST_P(D3d9Draw, ColourOpacityAndBlendingAsOnEveryRenderer)
{
    auto white = Solid(8, 8, 0xFFFFFFFF);
    auto red = Solid(8, 8, 0xFFFF0000);
    auto halfRed = Solid(8, 8, 0x80FF0000);
    target->Clear(0xFF0000FF);
    target->Draw(*white, Quad(*white, 0, 0, 8, 8, 0xFF00FF00));  // colour multiplies
    target->Draw(*white, Quad(*white, 8, 0, 8, 8, 0x80FFFFFF));  // opacity over blue
    ZnDrawQuad add = Quad(*red, 16, 0, 8, 8);
    // Adds to what is there instead of covering it: red FF0000 on blue 0000FF gives FF00FF.
    add.additive = true;
    target->Draw(*red, add);                                     // red added to blue
    target->Draw(*halfRed, Quad(*halfRed, 24, 0, 8, 8));         // the image's own opacity
    EXPECT_TRUE(Near(At(4, 4), 0xFF00FF00));
    // Opacity 0x80 is 128/255. White over blue: red and green 255 * 128/255 = 0x80, blue stays
    // 0xFF. Half red over blue, two lines down: red 0x80, blue 255 * 127/255 = 0x7F.
    EXPECT_TRUE(Near(At(12, 4), 0xFF8080FF));
    EXPECT_TRUE(Near(At(20, 4), 0xFFFF00FF));
    EXPECT_TRUE(Near(At(28, 4), 0xFF80007F));
    EXPECT_TRUE(Near(At(4, 20), 0xFF0000FF));  // untouched
}

TEST_P(D3d9Draw, AngleTurnsClockwiseAboutTheCentre)
{
    // A bar with a red left end and a white rest, turned 90 degrees: the red
    // end points up.
    std::vector<std::uint32_t> bar(20 * 4, 0xFFFFFFFF);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            bar[static_cast<std::size_t>(y * 20 + x)] = 0xFFFF0000;
    auto image = ZnImage::FromPixels(20, 4, bar);
    target->Clear(0xFF000000);
    ZnDrawQuad q = Quad(*image, 6, 14, 20, 4);  // centred on (16, 16)
    // Flat, the bar covers x 6..25 and y 14..17; turned, x 14..17 and y 6..25, with the six red
    // pixels at y 6..11. An anticlockwise turn would put red at the bottom, and (9, 16) was red
    // before the turn.
    q.angle = 90.0f;
    target->Draw(*image, q);
    EXPECT_TRUE(Near(At(16, 8), 0xFFFF0000));   // the red end, turned up
    EXPECT_TRUE(Near(At(16, 22), 0xFFFFFFFF));  // the rest below
    EXPECT_TRUE(Near(At(9, 16), 0xFF000000));   // nothing left of the centre any more
}

TEST_P(D3d9Draw, TileAndMirrorChooseTheImagePart)
{
    // Two 4-pixel tiles side by side: red, green.
    std::vector<std::uint32_t> grid(8 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            grid[static_cast<std::size_t>(y * 8 + x)] = x < 4 ? 0xFFFF0000 : 0xFF00FF00;
    auto image = ZnImage::FromPixels(8, 4, grid);
    target->Clear(0xFF000000);
    ZnDrawQuad tile = Quad(*image, 0, 0, 8, 8);
    // Picks the right half of the image, the green tile, and stretches its 4 by 4 pixels to 8 by
    // 8.
    tile.srcX = 4;
    tile.srcW = 4;
    target->Draw(*image, tile);
    // Twice the image's width, so each tile takes 8 pixels: mirrored, green covers 16..23 and red
    // 24..31.
    ZnDrawQuad mirrored = Quad(*image, 16, 0, 16, 8);
    mirrored.flipX = true;
    target->Draw(*image, mirrored);
    EXPECT_TRUE(Near(At(4, 4), 0xFF00FF00));
    EXPECT_TRUE(Near(At(18, 4), 0xFF00FF00));  // mirrored: green on the left
    EXPECT_TRUE(Near(At(29, 4), 0xFFFF0000));
}

// The name function makes a failure show which path it came from.
INSTANTIATE_TEST_SUITE_P(BothPaths, D3d9Draw, ::testing::Values(DrawPath::PerSprite, DrawPath::Batched),
                         [](const auto& info) { return info.param == DrawPath::PerSprite ? "PerSprite" : "Batched"; });

TEST(D3d9Target, BothPathsGiveTheSamePicture)
{
    auto image = Solid(6, 6, 0xC0FFA040);
    std::vector<std::uint32_t> pictures[2];
    for (int path = 0; path < 2; ++path) {
        auto target = ZnRenderTarget::CreateOffscreen(64, 64, nullptr);
        ASSERT_TRUE(target);
        target->SetDrawPath(path ? DrawPath::Batched : DrawPath::PerSprite);
        target->Clear(0xFF102030);
        // Eight columns 7 apart and rows 11 apart: quad 9 sits at (7, 11). The quads are 9 wide,
        // so neighbours overlap and the drawing order shows in the picture. The green factor
        // reaches 39 * 6 = 234 and stays within its byte.
        for (int i = 0; i < 40; ++i) {
            ZnDrawQuad q = Quad(*image, static_cast<float>(i % 8 * 7), static_cast<float>(i / 8 * 11), 9, 7,
                                0xFF000000u | static_cast<std::uint32_t>(i * 6) << 8 | 0xFFu);
            q.angle = static_cast<float>(i * 17);
            // Every third quad switches the blending, so the batched path has to keep the order
            // across these changes.
            q.additive = i % 3 == 0;
            target->Draw(*image, q);
        }
        ASSERT_TRUE(target->ReadPixels(pictures[path]));
        // The count is of quads drawn, not of batches, so both paths give 40.
        EXPECT_EQ(target->DrawCount(), 40u);
    }
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    int differing = 0;
    // Counts the pixels whose colour differs by more than 2 in some channel, so rounding
    // differences pass.
    for (std::size_t i = 0; i < pictures[0].size(); ++i)
        differing += !Near(pictures[0][i], pictures[1][i], 2);
    EXPECT_EQ(differing, 0);
}

TEST(D3d9Target, NamesItselfAndRefusesOtherRenderers)
{
    std::string why;
    // "software" is accepted as a name, yet the target that comes back is still the Direct3D one;
    // "opengl" is refused below.
    auto target = ZnRenderTarget::CreateOffscreen(8, 8, "software", &why);
    ASSERT_TRUE(target) << why;
    EXPECT_STREQ(target->RendererName(), "direct3d");
    // A size of zero gives no target.
    EXPECT_FALSE(ZnRenderTarget::CreateOffscreen(0, 8, nullptr, &why));
    EXPECT_FALSE(ZnRenderTarget::CreateOffscreen(8, 8, "opengl", &why));
    EXPECT_NE(why.find("opengl"), std::string::npos);
}

TEST(WicImage, SavedFrameReadsBackWithItsOpacityImage)
{
    auto target = ZnRenderTarget::CreateOffscreen(16, 8, nullptr);
    ASSERT_TRUE(target);
    target->Clear(0xFF3366CC);
    auto white = Solid(8, 8, 0xFFFFFFFF);
    target->Draw(*white, Quad(*white, 8, 0, 8, 8));
    // The same UTF-8 name is used for saving and loading, so both sides have to convert it alike.
    const std::string picture = (Folder() / "frÄme.png").string();  // a name beyond ASCII (UTF-8)
    std::string why;
    ASSERT_TRUE(target->SavePng(picture.c_str(), &why)) << why;

    auto image = ZnImage::Load(picture.c_str(), nullptr, why);
    ASSERT_TRUE(image) << why;
    ASSERT_EQ(image->Width(), 16);
    ASSERT_EQ(image->Height(), 8);
    // PNG is lossless, so no tolerance is allowed. Pixel 0 is background; pixel 12 of the first
    // row lies in the white half, 8..15.
    EXPECT_TRUE(Near(image->Pixels()[0], 0xFF3366CC, 0));
    EXPECT_TRUE(Near(image->Pixels()[12], 0xFFFFFFFF, 0));

    // The picture as its own opacity image: its brightness becomes the opacity.
    auto masked = ZnImage::Load(picture.c_str(), picture.c_str(), why);
    ASSERT_TRUE(masked) << why;
    // Opacity is the mean of the three channels: (51 + 102 + 204) / 3 = 119, or 0x77. Near skips
    // the top byte, so it is compared directly.
    EXPECT_EQ(masked->Pixels()[0] >> 24, (0x33u + 0x66u + 0xCCu) / 3);
    EXPECT_EQ(masked->Pixels()[12] >> 24, 0xFFu);
}

TEST(WicImage, SaysWhyAFileCannotBeRead)
{
    std::string why;
    const std::string missing = (Folder() / "missing.png").string();
    EXPECT_FALSE(ZnImage::Load(missing.c_str(), nullptr, why));
    // The message has to give both the file's name and the cause.
    EXPECT_NE(why.find("missing.png"), std::string::npos) << why;
    EXPECT_NE(why.find("no such file"), std::string::npos) << why;

    const auto text = Folder() / "not-an-image.png";
    // This file exists and has an image's extension, so the loader must judge by the content and
    // give another reason than for a missing file.
    std::FILE* f = std::fopen(text.string().c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("just words", f);
    std::fclose(f);
    EXPECT_FALSE(ZnImage::Load(text.string().c_str(), nullptr, why));
    EXPECT_NE(why.find("not an image"), std::string::npos) << why;
}

}  // namespace
