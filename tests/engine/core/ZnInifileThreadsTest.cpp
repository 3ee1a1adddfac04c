#include "engine/core/ZnInifile.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"

// Copies of one file used from several threads: every value put is kept.
TEST(ZnInifileThreads, CopiesOnSeveralThreads)
{
    TempFolder dir;
    const ZnInifile file((dir / "shared.ini").c_str());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([file, t] {
            ZnInifile mine = file;
            for (int i = 0; i < 25; ++i) {
                const std::string key = "k" + std::to_string(t) + "_" + std::to_string(i);
                EXPECT_TRUE(mine.PutValue("S", key.c_str(), "v"));
                EXPECT_EQ(mine.GetValue("S", key.c_str()), "v");
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(ZnInifile((dir / "shared.ini").c_str()).GetKeys("S").size(), 100u);
}

// Separate objects on one file, one per thread: each change is made under the
// file's lock on what is on disk, so none undoes another's.
TEST(ZnInifileThreads, SeparateObjectsOnSeveralThreads)
{
    TempFolder dir;
    const std::string path = dir / "separate.ini";
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&path, t] {
            ZnInifile mine(path.c_str());
            for (int i = 0; i < 25; ++i) {
                const std::string key = "k" + std::to_string(t) + "_" + std::to_string(i);
                EXPECT_TRUE(mine.PutValue("S", key.c_str(), "v"));
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(ZnInifile(path.c_str()).GetKeys("S").size(), 100u);
}
