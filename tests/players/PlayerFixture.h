// A single-player game in a data folder and registry key of its own per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/ZnGameApp.h"
#include "engine/core/ZnReg.h"
#include "platform/system/Registry.h"
#include "tests/support/Environment.h"

// Opens its own registry key on construction, so a test can call Get, Put and Delete on the game
// object directly to set up or check what is stored.
class PlayerGame : public ZnSinglePlayerGameApp {
public:
    explicit PlayerGame(const char* name) : ZnSinglePlayerGameApp(name) { Open(HKEY_CURRENT_USER, RegistryPath()); }
};

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and the test name keep test programs running side by side out of each
        // other's folders.
        top = std::filesystem::temp_directory_path() / ("zn-players-" + std::to_string(zntest::CurrentProcessId()) + "-" + test);
        std::filesystem::remove_all(top);
        data = top / "data";
        std::filesystem::create_directories(data);
        // Set before the game is constructed, so the game never runs against another data folder.
        zntest::SetEnvironment("ZN_DATA_DIR", data.string().c_str());
        gameName = "Players " + test;
        game = std::make_unique<PlayerGame>(gameName.c_str());
        // Every test starts with no stored current player.
        game->Delete("CurrentPlayerFile");
    }
    void TearDown() override
    {
        game.reset();
        std::filesystem::remove_all(top);
    }

    void Write(const std::filesystem::path& path, const std::string& bytes)
    {
        // The temporary stream closes at the end of the statement, so the bytes can be read back
        // at once; binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Stored(ZnString& value) const { return game->Get("CurrentPlayerFile", value); }

    // data lies inside top, so a test can put files beside the data folder and TearDown still
    // removes them.
    std::filesystem::path top, data;
    std::string gameName;
    std::unique_ptr<PlayerGame> game;
};
