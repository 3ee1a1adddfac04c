// What every render back end's offscreen target draws, on both draw paths
// (colour, opacity, blending, angle, tiles, mirroring), and its saved frames
// read back as images; on the platform's default renderer (software with
// SDL, Direct3D 9 on Windows).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ZnImage.h"
#include "engine/render/ZnRenderTarget.h"
#include "tests/engine/render/TargetDrawing.h"

namespace {

using DrawPath = ZnRenderTarget::DrawPath;
using drawing::Near;
using drawing::Quad;
using drawing::Solid;

std::filesystem::path Folder()
{
    const char* bin = std::getenv("ZN_BINARY_DIR");
    auto dir = std::filesystem::path(bin ? bin : ".") / "testhome" / "images-target";
    std::filesystem::create_directories(dir);
    return dir;
}

class RenderTargetDraw : public ::testing::TestWithParam<DrawPath> {
protected:
    void SetUp() override
    {
        std::string why;
        target = ZnRenderTarget::CreateOffscreen(32, 32, nullptr, &why);
        ASSERT_TRUE(target) << why;
        target->SetDrawPath(GetParam());
    }

    std::uint32_t At(int x, int y)
    {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(target->ReadPixels(pixels));
        return pixels.size() == 32u * 32u ? pixels[static_cast<std::size_t>(y * 32 + x)] : 0;
    }

    std::unique_ptr<ZnRenderTarget> target;
};

TEST_P(RenderTargetDraw, ColourOpacityAndBlendingAsOnEveryRenderer)
{
    auto white = Solid(8, 8, 0xFFFFFFFF);
    auto red = Solid(8, 8, 0xFFFF0000);
    auto halfRed = Solid(8, 8, 0x80FF0000);
    target->Clear(0xFF0000FF);
    target->Draw(*white, Quad(*white, 0, 0, 8, 8, 0xFF00FF00));  // colour multiplies
    target->Draw(*white, Quad(*white, 8, 0, 8, 8, 0x80FFFFFF));  // opacity over blue
    ZnDrawQuad add = Quad(*red, 16, 0, 8, 8);
    add.additive = true;
    target->Draw(*red, add);                                     // red added to blue
    target->Draw(*halfRed, Quad(*halfRed, 24, 0, 8, 8));         // the image's own opacity
    EXPECT_TRUE(Near(At(4, 4), 0xFF00FF00));
    EXPECT_TRUE(Near(At(12, 4), 0xFF8080FF));
    EXPECT_TRUE(Near(At(20, 4), 0xFFFF00FF));
    EXPECT_TRUE(Near(At(28, 4), 0xFF80007F));
    EXPECT_TRUE(Near(At(4, 20), 0xFF0000FF));  // untouched
}

TEST_P(RenderTargetDraw, AngleTurnsClockwiseAboutTheCentre)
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
    q.angle = 90.0f;
    target->Draw(*image, q);
    EXPECT_TRUE(Near(At(16, 8), 0xFFFF0000));   // the red end, turned up
    EXPECT_TRUE(Near(At(16, 22), 0xFFFFFFFF));  // the rest below
    EXPECT_TRUE(Near(At(9, 16), 0xFF000000));   // nothing left of the centre any more
}

TEST_P(RenderTargetDraw, TileAndMirrorChooseTheImagePart)
{
    // Two 4-pixel tiles side by side: red, green.
    std::vector<std::uint32_t> grid(8 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            grid[static_cast<std::size_t>(y * 8 + x)] = x < 4 ? 0xFFFF0000 : 0xFF00FF00;
    auto image = ZnImage::FromPixels(8, 4, grid);
    target->Clear(0xFF000000);
    ZnDrawQuad tile = Quad(*image, 0, 0, 8, 8);
    tile.srcX = 4;
    tile.srcW = 4;
    target->Draw(*image, tile);
    ZnDrawQuad mirrored = Quad(*image, 16, 0, 16, 8);
    mirrored.flipX = true;
    target->Draw(*image, mirrored);
    EXPECT_TRUE(Near(At(4, 4), 0xFF00FF00));
    EXPECT_TRUE(Near(At(18, 4), 0xFF00FF00));  // mirrored: green on the left
    EXPECT_TRUE(Near(At(29, 4), 0xFFFF0000));
}

INSTANTIATE_TEST_SUITE_P(BothPaths, RenderTargetDraw, ::testing::Values(DrawPath::PerSprite, DrawPath::Batched),
                         [](const auto& info) { return info.param == DrawPath::PerSprite ? "PerSprite" : "Batched"; });

TEST(TargetImage, SavedFrameReadsBackWithItsOpacityImage)
{
    auto target = ZnRenderTarget::CreateOffscreen(16, 8, nullptr);
    ASSERT_TRUE(target);
    target->Clear(0xFF3366CC);
    auto white = Solid(8, 8, 0xFFFFFFFF);
    target->Draw(*white, Quad(*white, 8, 0, 8, 8));
    const std::string picture = (Folder() / "frÄme.png").string();  // a name beyond ASCII (UTF-8)
    std::string why;
    ASSERT_TRUE(target->SavePng(picture.c_str(), &why)) << why;

    auto image = ZnImage::Load(picture.c_str(), nullptr, why);
    ASSERT_TRUE(image) << why;
    ASSERT_EQ(image->Width(), 16);
    ASSERT_EQ(image->Height(), 8);
    EXPECT_TRUE(Near(image->Pixels()[0], 0xFF3366CC, 0));
    EXPECT_TRUE(Near(image->Pixels()[12], 0xFFFFFFFF, 0));

    // The picture as its own opacity image: its brightness becomes the opacity.
    auto masked = ZnImage::Load(picture.c_str(), picture.c_str(), why);
    ASSERT_TRUE(masked) << why;
    EXPECT_EQ(masked->Pixels()[0] >> 24, (0x33u + 0x66u + 0xCCu) / 3);
    EXPECT_EQ(masked->Pixels()[12] >> 24, 0xFFu);
}

TEST(TargetImage, SaysWhyAFileCannotBeRead)
{
    std::string why;
    const std::string missing = (Folder() / "missing.png").string();
    EXPECT_FALSE(ZnImage::Load(missing.c_str(), nullptr, why));
    EXPECT_NE(why.find("missing.png"), std::string::npos) << why;
    EXPECT_NE(why.find("no such file"), std::string::npos) << why;

    const auto text = Folder() / "not-an-image.png";
    std::FILE* f = std::fopen(text.string().c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("just words", f);
    std::fclose(f);
    EXPECT_FALSE(ZnImage::Load(text.string().c_str(), nullptr, why));
    EXPECT_NE(why.find("not an image"), std::string::npos) << why;
}

TEST(TargetImage, SavingSaysWhyItCannot)
{
    std::string why;
    auto recorder = ZnRenderTarget::CreateRecorder(8, 8);
    EXPECT_FALSE(recorder->SavePng((Folder() / "recorded.png").string().c_str(), &why));
    EXPECT_NE(why.find("recorder"), std::string::npos) << why;

    auto target = ZnRenderTarget::CreateOffscreen(8, 8, nullptr);
    ASSERT_TRUE(target);
    const std::string nowhere = (Folder() / "no-such-folder" / "frame.png").string();
    EXPECT_FALSE(target->SavePng(nowhere.c_str(), &why));
    EXPECT_NE(why.find("no-such-folder"), std::string::npos) << why;
    EXPECT_FALSE(target->SavePng(nowhere.c_str()));  // no reason asked for
}

}  // namespace
