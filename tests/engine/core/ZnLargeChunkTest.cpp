/*
 * Checks that a large chunk starts on a multiple of its size and that bad sizes throw.
 */
#include "engine/core/ZnLargeChunk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

TEST(LargeChunk, StartsOnItsOwnSizeAndIsWholeToUse)
{
    for (std::size_t size : {std::size_t{4096}, std::size_t{1} << 21}) {
        void* chunk = AllocateLargeChunk(size);
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(chunk) % size, 0u) << size;
        std::memset(chunk, 0xA5, size);
        FreeLargeChunk(chunk, size);
    }
    FreeLargeChunk(nullptr, 4096);
}

TEST(LargeChunk, RefusesSizesThatAreNoPowerOfTwoOrTooSmall)
{
    // 2048 is a power of two but too small; 3 << 20 is large enough but no power of two.
    for (std::size_t size : {std::size_t{0}, std::size_t{2048}, std::size_t{3} << 20})
        EXPECT_THROW(AllocateLargeChunk(size), std::invalid_argument) << size;
}
