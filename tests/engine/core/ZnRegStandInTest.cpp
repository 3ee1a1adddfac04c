// The Linux stand-in registry (a file, ZN_REGISTRY) as the game's settings
// meet it when it is broken.
#include "engine/core/ZnReg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

TEST(ZnRegStandIn, BrokenRegistryReadsDefaultsAndKeepsGoing)
{
    TempFolder dir;
    const char* previous = std::getenv("ZN_REGISTRY");
    // Copied now, because changing the environment may invalidate the pointer getenv returned.
    const std::string kept = previous ? previous : "";
    zntest::SetEnvironment("ZN_REGISTRY", (dir / "registry.db").c_str());
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // ZnReg opens the file.
    std::ofstream(dir / "registry.db", std::ios::binary) << std::string(2048, '\x07');
    ZnReg game(HKEY_CURRENT_USER, "Software\\Game");
    EXPECT_FALSE(game.IsOpen());
    int volume = 0;
    EXPECT_FALSE(game.GetPut("MusicVolume", volume, 80));
    EXPECT_EQ(volume, 80);
    EXPECT_FALSE(game.Put("MusicVolume", DWORD{1}));
    ZnString text;
    EXPECT_FALSE(ZnConstReg(HKEY_CURRENT_USER, "Software\\Game").Get("x", text));
    // An empty copy could also mean an empty variable, so the pointer decides whether null is
    // passed.
    zntest::SetEnvironment("ZN_REGISTRY", previous ? kept.c_str() : nullptr);
}

}  // namespace
