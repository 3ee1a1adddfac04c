/*
 * Runs several threads against CSECTION and LOCKED and checks totals that a lost update would make
 * too small. The counters are plain integers, so only the locks keep the threads' increments
 * apart: 4 threads of 10000 steps must give 40000. Both locks are also entered twice by one
 * thread, which would hang if they were not recursive.
 */
#include "engine/core/CSECTION.h"
#include "engine/core/LOCKED.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

TEST(Locks, CriticalSectionIsRecursiveAndExcludesOtherThreads)
{
    CSECTION cs;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                CSECTION::Guard outer(cs);
                CSECTION::Guard inner(cs);  // the same thread enters again
                ++counter;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(counter, 40000);
}

TEST(Locks, LockedValueCopiesAndUpdatesUnderItsLock)
{
    LOCKED<std::string> status(std::string("Connecting..."));
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i)
            status.Set(i % 2 ? "Sending scores..." : "Connecting...");
    });
    for (int i = 0; i < 2000; ++i) {
        // Get returns a copy, so the checks below run on text that the writer can no longer
        // change.
        const std::string now = status.Get();
        EXPECT_TRUE(now == "Connecting..." || now == "Sending scores...") << now;
    }
    writer.join();

    LOCKED<int> total;
    std::vector<std::thread> adders;
    for (int t = 0; t < 4; ++t)
        adders.emplace_back([&] {
            // With keeps the lock across the whole update. The total never goes negative, so each
            // call adds 1: 4 * 5000 = 20000.
            for (int i = 0; i < 5000; ++i)
                total.With([&](int& v) { v += total.Get() >= 0 ? 1 : 0; });  // recursive read inside
        });
    for (std::thread& t : adders)
        t.join();
    EXPECT_EQ(total.Get(), 20000);
}
