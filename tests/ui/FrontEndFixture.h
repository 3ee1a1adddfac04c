// A game with its own installation and data folders, the headless dialog
// driver, and the recorder of opened pages and mails.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ZnGameApp.h"
#include "engine/core/ZnShell.h"
#include "platform/dialogs/headless/HeadlessDriver.h"
#include "resources/resource.h"

// A game whose answers to the dialogs are public fields, so a test can change them between two
// dialogs of the same object. The counter shows how often the first-execution step ran.
class FrontEndGame : public ZnGameApp {
public:
    explicit FrontEndGame(const char* name = "Gem Catcher") : ZnGameApp(name) {}
    bool supports3D = false;
    bool hideInstructions = false;
    int firstExecutions = 0;
    int otherGames = 0;
    bool Supports3D() override { return supports3D; }
    bool HideInstructions() override { return hideInstructions; }
    void OnFirstExecution() override { ++firstExecutions; }
};

class FrontEnd : public ::testing::Test {
protected:
    // Gives each test empty folders of its own. The process id and the test name keep test
    // processes running side by side apart, and remove_all clears what an earlier run with the
    // same id left behind.
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        base = fs::temp_directory_path() / ("zn-ui-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(base);
        fs::create_directories(base / "root");
        fs::create_directories(base / "data");
        // putenv is there on both platforms; the texts stay the environment's.
        ::putenv(::strdup(("ZN_ROOT_DIR=" + (base / "root").string()).c_str()));
        ::putenv(::strdup(("ZN_DATA_DIR=" + (base / "data").string()).c_str()));
        // Without the environment variable the path stays empty and no file is touched here.
        recorder = std::getenv("ZN_OPEN_RECORDER") ? std::getenv("ZN_OPEN_RECORDER") : "";
        if (!recorder.empty())
            std::ofstream(recorder, std::ios::trunc);
        // The driver is reached through a static Get(), so leftovers of the previous test have to
        // be cleared.
        user().Reset();
    }
    void TearDown() override
    {
        EXPECT_TRUE(user().Problems().empty()) << ::testing::PrintToString(user().Problems());
        // A script still waiting means that an expected dialog never opened.
        EXPECT_EQ(user().Waiting(), 0u);
        std::filesystem::remove_all(base);
    }

    static ZnHeadlessDriver& user() { return ZnHeadlessDriver::Get(); }

    // Replaces the whole file; binary mode keeps the line ends as written.
    void WriteRootFile(const std::string& name, const std::string& text)
    {
        std::ofstream(base / "root" / name, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string.
    std::string ReadDataFile(const std::string& name)
    {
        std::ifstream in(base / "data" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::vector<std::string>> Recorded() const { return ReadRecordedCalls(recorder.c_str()); }

    std::filesystem::path base;
    std::string recorder;
};
