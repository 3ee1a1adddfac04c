#include "engine/core/ZnString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/support/Environment.h"

TEST(ZnString, AtolReadsLikeStrtolAndSaturatesAt32Bits)
{
    // The limits are those of 32 bits even where long is wider. "0x10" gives 0 because base ten
    // stops at the x.
    struct Case { const char* text; long value; } cases[] = {
        {"", 0}, {"abc", 0}, {"  42xyz", 42}, {"-17", -17}, {"+8", 8},
        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"0x10", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZnString(c.text).atol(), c.value) << c.text;
}

TEST(ZnString, StrtokCutsTokensFromTheFront)
{
    // By default a run of delimiters counts as one, so "128,,7" has no empty token between; the
    // space before 128 stays.
    ZnString s("255, 128,,7");
    EXPECT_EQ(s.strtok(","), "255");
    EXPECT_EQ(s.strtok(","), " 128");
    EXPECT_EQ(s.strtok(","), "7");
    EXPECT_EQ(s.strtok(","), "");
    EXPECT_TRUE(s.IsEmpty());

    ZnString keep("a??b");
    EXPECT_EQ(keep.strtok("?", 1), "a");
    EXPECT_EQ(keep.strtok("?", 1), "");
    EXPECT_EQ(keep.strtok("?", 1), "b");
}

TEST(ZnString, TrimCompareAndEdit)
{
    EXPECT_EQ(ZnString(" \t512\r\n").trim(), "512");
    EXPECT_EQ(ZnString("a???").trimback("?"), "a");
    EXPECT_TRUE(ZnString("Sparkle").equi("SPARKLE"));
    EXPECT_TRUE(ZnString("player.plr").tailequ(".plr"));
    EXPECT_FALSE(ZnString("player.plr").headequ("Player"));
    EXPECT_TRUE(ZnString("20070620194712").contains_only("1234567890"));
    EXPECT_FALSE(ZnString("2007062019471x").contains_only("1234567890"));
    EXPECT_EQ(ZnString("a?b?c") - "?", "abc");
    ZnString r("Ann?Bob");
    EXPECT_EQ(r.replace("?", " "), 1);
    EXPECT_EQ(r, "Ann Bob");
    EXPECT_EQ(ZnString().first(), '\0');
    ZnString f;
    f.appendf("%d%02d", 2007, 6);
    EXPECT_EQ(f, "200706");
}

// How atof reads a number: decimal only, as a file holds it; the characters
// read are what `end` tells.
namespace {

struct AtofCase {
    const char* text;
    double value;
    int read;  // characters read
};
constexpr AtofCase kAtofCases[] = {
    {"0.5", 0.5, 3}, {" -2.25e1x", -22.5, 8}, {"+.5", 0.5, 3}, {"3", 3.0, 1}, {"0,5", 0.0, 1},
    {"abc", 0.0, 0}, {"", 0.0, 0}, {"1e999", HUGE_VAL, 5}, {"-1e999", -HUGE_VAL, 6}, {"1e-999", 0.0, 6},
    {"0x1p3", 0.0, 1}, {"-0x10", 0.0, 2}, {"++1", 0.0, 0}, {"  +5", 5.0, 4}, {"1e", 1.0, 1}, {"inf", HUGE_VAL, 3},
};

void ExpectAtofCases()
{
    for (const AtofCase& c : kAtofCases) {
        const ZnString text(c.text);
        const char* end = nullptr;
        EXPECT_EQ(text.atof(&end), c.value) << c.text;
        EXPECT_EQ(end - text.c_str(), c.read) << c.text;
    }
}

}  // namespace

// Each platform reads them its own way (from_chars, or strtod where the C++
// library has no floating-point from_chars): the same numbers come out.
TEST(ZnString, AtofReadsDecimalNumbersOnly)
{
    ExpectAtofCases();
}

// Numbers in files read the same under a game's own locale: with a German
// one (comma as the decimal mark) strtod took "0.5" as 0 and every particle
// of an effect with Opacity=0.5 was invisible.
TEST(ZnString, AtofReadsTheSameUnderAnyLocale)
{
    const zntest::GermanLocale german;
    if (!german.Name())
        GTEST_SKIP() << "no German locale here (./dev test makes de_DE.UTF-8)";
    ASSERT_EQ(std::strtod("0,5", nullptr), 0.5) << german.Name() << " takes a comma as the decimal mark";
    ExpectAtofCases();
}
