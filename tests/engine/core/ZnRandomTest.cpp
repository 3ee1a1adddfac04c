/*
 * Checks reseeding, the bounds of the draws and a three-way compare with tolerance. Both draw
 * functions advance one state that RandomSeed resets.
 */
#include "engine/core/ZnRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

TEST(ZnRandom, SeedReplaysTheSameSequence)
{
    auto draw = [] {
        std::vector<double> out;
        for (int i = 0; i < 100; ++i) {
            out.push_back(RandomProb());
            out.push_back(RandomRange(-5, 5));
        }
        return out;
    };
    RandomSeed(42);
    const std::vector<double> first = draw();
    RandomSeed(42);
    EXPECT_EQ(draw(), first);
    RandomSeed(43);
    EXPECT_NE(draw(), first);
}

TEST(ZnRandom, RangeIncludesBothEndsAndNothingElse)
{
    RandomSeed(1);
    int counts[4] = {};
    for (int i = 0; i < 40000; ++i) {
        const int v = RandomRange(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        ++counts[v];
    }
    // Each value is expected 10000 times with a standard deviation of about 87, so 600 leaves
    // nearly seven deviations of room.
    for (int c : counts)
        EXPECT_NEAR(c, 10000, 600);  // about even, both ends included
    EXPECT_EQ(RandomRange(7, 7), 7);
    EXPECT_EQ(RandomRange(-3, -3), -3);
    for (int i = 0; i < 1000; ++i) {
        const int swapped = RandomRange(5, 2);
        EXPECT_TRUE(swapped >= 2 && swapped <= 5);
        // This range holds 2^32 values, one more than a 32-bit unsigned count can express.
        const int wide = RandomRange(INT_MIN, INT_MAX);  // no overflow
        (void)wide;
        const double p = RandomProb();
        EXPECT_TRUE(p >= 0.0 && p < 1.0);
    }
}

TEST(ZnRandom, FcompWithTolerance)
{
    struct Case { double a, b, eps; int result; } cases[] = {
        {1.0, 1.0, 0.0, 0}, {1.0, 1.0005, 0.001, 0}, {1.0005, 1.0, 0.001, 0},
        {1.0, 1.002, 0.001, -1}, {1.002, 1.0, 0.001, 1}, {-1.0, 1.0, 0.5, -1},
    };
    // 1.0 and 1.0005 differ by less than 0.001 and count as equal; 1.002 does not, so the sign
    // decides.
    for (const Case& c : cases)
        EXPECT_EQ(fcomp(c.a, c.b, c.eps), c.result) << c.a << " " << c.b;
}
