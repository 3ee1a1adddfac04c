// The Direct3D 9 render target beside what every back end's target does
// (../RenderTargetTest.cpp): both draw paths give the very same picture, and
// it offers its one renderer whatever is asked.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/ZnRenderTarget.h"
#include "tests/engine/render/TargetDrawing.h"

namespace {

using DrawPath = ZnRenderTarget::DrawPath;

using drawing::Near;
using drawing::Quad;
using drawing::Solid;

TEST(D3d9Target, BothPathsGiveTheSamePicture)
{
    // The alpha of 0xC0 lets what lies below show through, so the order of drawing matters to the
    // picture.
    auto image = Solid(6, 6, 0xC0FFA040);
    std::vector<std::uint32_t> pictures[2];
    for (int path = 0; path < 2; ++path) {
        // A new target per path, so that picture and draw count both start from nothing.
        auto target = ZnRenderTarget::CreateOffscreen(64, 64, nullptr);
        ASSERT_TRUE(target);
        target->SetDrawPath(path ? DrawPath::Batched : DrawPath::PerSprite);
        target->Clear(0xFF102030);
        for (int i = 0; i < 40; ++i) {
            // Eight columns by five rows; at steps of 7, quads 9 wide overlap their neighbours.
            // Green grows to 39 * 6 = 234 at most, so it never spills into red.
            ZnDrawQuad q = Quad(*image, static_cast<float>(i % 8 * 7), static_cast<float>(i / 8 * 11), 9, 7,
                                0xFF000000u | static_cast<std::uint32_t>(i * 6) << 8 | 0xFFu);
            q.angle = static_cast<float>(i * 17);
            // Every third quad changes the blending, so the batched path must keep the order
            // across such changes.
            q.additive = i % 3 == 0;
            target->Draw(*image, q);
        }
        ASSERT_TRUE(target->ReadPixels(pictures[path]));
        EXPECT_EQ(target->DrawCount(), 40u);
    }
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    // Near is given a tolerance of 2.
    int differing = 0;
    for (std::size_t i = 0; i < pictures[0].size(); ++i)
        differing += !Near(pictures[0][i], pictures[1][i], 2);
    EXPECT_EQ(differing, 0);
}

TEST(D3d9Target, NamesItselfAndRefusesOtherRenderers)
{
    std::string why;
    // Asking for "software" still succeeds, but the target is Direct3D.
    auto target = ZnRenderTarget::CreateOffscreen(8, 8, "software", &why);
    ASSERT_TRUE(target) << why;
    EXPECT_STREQ(target->RendererName(), "direct3d");
    EXPECT_FALSE(ZnRenderTarget::CreateOffscreen(0, 8, nullptr, &why));
    // The reason must name the renderer that was refused.
    EXPECT_FALSE(ZnRenderTarget::CreateOffscreen(8, 8, "opengl", &why));
    EXPECT_NE(why.find("opengl"), std::string::npos);
}

}  // namespace
