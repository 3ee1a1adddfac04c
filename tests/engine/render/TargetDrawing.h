// Small helpers of the render tests that draw on a target themselves:
// images of one colour, quads of a whole image, colours compared per channel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/ZnImage.h"
#include "engine/render/ZnRenderTarget.h"

namespace drawing {

inline std::shared_ptr<ZnImage> Solid(int width, int height, std::uint32_t argb)
{
    return ZnImage::FromPixels(width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), argb));
}

// A quad of the whole image.
inline ZnDrawQuad Quad(const ZnImage& image, float x, float y, float w, float h, std::uint32_t argb = 0xFFFFFFFF)
{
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
inline ::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected, int tolerance = 3)
{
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

}  // namespace drawing
