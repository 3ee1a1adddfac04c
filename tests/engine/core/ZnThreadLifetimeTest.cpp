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

class Bare : public ZnThread {
public:
    explicit Bare(std::atomic<bool>& finished) : m_finished(finished) {}

private:
    void Run(ZnSignal& stop) override
    {
        while (!stop.Wait(5)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // slow to wind down
        m_finished = true;
    }
    std::atomic<bool>& m_finished;
};

TEST(ZnThread, DestructorStopsAndJoins)
{
    std::atomic<bool> finished{false};
    {
        Bare thread(finished);
        ASSERT_TRUE(thread.Start());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(finished);
}

}  // namespace
