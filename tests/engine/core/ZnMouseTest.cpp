/*
 * Steps one show/hide counter, where zero or more means shown, and records what the hook is told
 * in a global list.
 */
#include "engine/core/ZnMouse.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<bool> g_applied;
void Apply(bool visible) { g_applied.push_back(visible); }
}  // namespace

TEST(ZnMouse, CounterDecidesAndTheHookFollows)
{
    EXPECT_TRUE(IsMouseShown());
    SetShowMouseHook(Apply);
    EXPECT_EQ(g_applied, (std::vector<bool>{true}));  // told the current state at once
    EXPECT_EQ(ShowMouse(false), -1);
    EXPECT_EQ(ShowMouse(false), -2);
    EXPECT_FALSE(IsMouseShown());
    EXPECT_EQ(ShowMouse(true), -1);  // still hidden: two hides need two shows
    EXPECT_FALSE(IsMouseShown());
    EXPECT_EQ(ShowMouse(true), 0);
    EXPECT_TRUE(IsMouseShown());
    EXPECT_EQ(ShowMouse(true), 1);
    // One entry from setting the hook, then one for each ShowMouse call, even when the visible
    // state stays the same.
    EXPECT_EQ(g_applied, (std::vector<bool>{true, false, false, false, true, true}));
    SetShowMouseHook(nullptr);
    ShowMouse(false);
    EXPECT_EQ(g_applied.size(), 6u);
}
