#include "engine/core/ZnThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

// The base class's destructor is the safety net for a subclass that does not
// stop its thread itself: it still stops and joins. (Such a subclass is
// exactly what the header warns against, because its body may outlive the
// subclass's members; ThreadSanitizer rightly reports the vtable change, so
// this test stays out of the "threads" label.)
namespace {

std::atomic<bool> finished{false};

// Its body touches nothing of its own object but the stop signal, which the
// base class keeps until its thread has ended.
class Bare : public ZnThread {
    void Run(ZnSignal& stop) override
    {
        while (!stop.Wait(5)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // slow to wind down
        finished = true;
    }
};

TEST(ZnThread, DestructorStopsAndJoins)
{
    {
        Bare thread;
        ASSERT_TRUE(thread.Start());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(finished);
}

}  // namespace
