// The Linux stand-in registry (a file, ZN_REGISTRY) as the game's settings
// meet it when it is broken.
#include "engine/core/ZnReg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

// A damaged file is set aside (RegistryRepairTest.cpp): the game's settings
// are kept again at once.
TEST(ZnRegStandIn, BrokenRegistryIsSetAsideAndSettingsAreKeptAgain)
{
    TempFolder dir;
    const char* previous = std::getenv("ZN_REGISTRY");
    const std::string kept = previous ? previous : "";
    zntest::SetEnvironment("ZN_REGISTRY", (dir / "registry.db").c_str());
    std::ofstream(dir / "registry.db", std::ios::binary) << std::string(2048, '\x07');
    ZnReg game(HKEY_CURRENT_USER, "Software\\Game");
    EXPECT_TRUE(game.IsOpen());
    int volume = 0;
    EXPECT_FALSE(game.GetPut("MusicVolume", volume, 80));
    EXPECT_EQ(volume, 80);
    EXPECT_TRUE(game.Put("MusicVolume", DWORD{1}));
    EXPECT_TRUE(ZnReg::StoreWritable());
    DWORD stored = 0;
    EXPECT_TRUE(ZnConstReg(HKEY_CURRENT_USER, "Software\\Game").Get("MusicVolume", stored));
    EXPECT_EQ(stored, 1u);
    zntest::SetEnvironment("ZN_REGISTRY", previous ? kept.c_str() : nullptr);
}

// A registry that cannot be opened at all reads defaults, keeps going, and
// says that it keeps nothing.
TEST(ZnRegStandIn, UnusableRegistryReadsDefaultsAndSaysSo)
{
    TempFolder dir;
    const char* previous = std::getenv("ZN_REGISTRY");
    const std::string kept = previous ? previous : "";
    std::ofstream(dir / "plain-file") << "not a folder";
    zntest::SetEnvironment("ZN_REGISTRY", (std::filesystem::path(dir / "plain-file") / "registry.db").c_str());
    ZnReg game(HKEY_CURRENT_USER, "Software\\Game");
    EXPECT_FALSE(game.IsOpen());
    int volume = 0;
    EXPECT_FALSE(game.GetPut("MusicVolume", volume, 80));
    EXPECT_EQ(volume, 80);
    EXPECT_FALSE(game.Put("MusicVolume", DWORD{1}));
    EXPECT_FALSE(ZnReg::StoreWritable());
    ZnString text;
    EXPECT_FALSE(ZnConstReg(HKEY_CURRENT_USER, "Software\\Game").Get("x", text));
    zntest::SetEnvironment("ZN_REGISTRY", previous ? kept.c_str() : nullptr);
}

}  // namespace
