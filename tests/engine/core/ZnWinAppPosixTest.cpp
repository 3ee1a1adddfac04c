// Where a game keeps the user's data on Linux: the XDG base directory rules.
#include "engine/core/ZnWinApp.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

TEST(ZnWinApp, DatDirFollowsTheXdgRules)
{
    TempFolder dir;
    zntest::EnvironmentScope noOverride("ZN_DATA_DIR", nullptr);
    zntest::EnvironmentScope relative("XDG_DATA_HOME", "relative/path");  // to be ignored
    zntest::EnvironmentScope user("HOME", (dir / "home").c_str());
    EXPECT_EQ(ZnWinApp("G").DatDir().str(), dir / "home/.local/share/G/");
}
