// Several processes writing one INI file at once.
#include "engine/core/ZnInifile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kKeys = 500;

// Waits for the file args[2] to appear, then puts kKeys keys named args[1]
// followed by a number into the file args[0]; the result is how many were
// refused (at most 99), or 100 when the start never came.
ZN_TEST_CHILD(progress_writer)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(args.at(2)))
        if (std::chrono::steady_clock::now() > deadline)
            return 100;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ZnInifile file(args.at(0).c_str(), false, true);
    int refused = 0;
    for (int i = 0; i < kKeys; ++i) {
        const std::string key = args.at(1) + std::to_string(i);
        if (!file.PutValue("Progress", key.c_str(), key.c_str()))
            ++refused;
    }
    return refused > 99 ? 99 : refused;
}

}  // namespace

// Two games writing progress into one file: every key either put is kept,
// and every PutValue that answered true did reach the file.
TEST(ZnInifileProcesses, TwoWritersKeepEveryKey)
{
    TempFolder dir;
    const std::string path = dir / "shared.plr";
    std::vector<std::unique_ptr<zntest::ChildProcess>> writers;
    for (const char* who : {"a", "b"}) {
        writers.push_back(std::make_unique<zntest::ChildProcess>("progress_writer", zntest::ChildArgs{path, who, dir / "go"}));
        ASSERT_TRUE(writers.back()->Started());
    }
    dir.Write("go", "");  // both start together
    for (auto& writer : writers)
        EXPECT_EQ(writer->Wait(), 0);

    ZnInifile file(path.c_str());
    int kept = 0;
    for (const char* who : {"a", "b"})
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = std::string(who) + std::to_string(i);
            kept += file.GetValue("Progress", key.c_str()) == key.c_str();
        }
    EXPECT_EQ(kept, 2 * kKeys);
    EXPECT_EQ(file.GetKeys("Progress").size(), 2u * kKeys);
}
