/*
 * Exercises a signal that stays set until reset and a thread class whose body watches such a
 * signal. Worker runs a function given by the test, which shares atomics or signals with it by
 * reference; they are declared before the worker so that they outlive its thread. Start is refused
 * during a run, while Stop sets the signal, waits up to the given time and tells whether the
 * thread has ended.
 */
#include "engine/core/ZnThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point start)
{
    // The cast drops fractions, so 39.9 ms reads as 39; the waits of 40 and 50 are therefore
    // checked against 39 and 49.
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A thread whose body the test gives as a function.
class Worker : public ZnThread {
public:
    explicit Worker(std::function<void(ZnSignal&)> body) : m_body(std::move(body)) {}
    // Must stop here: once the base destructor runs, m_body is destroyed and this class's Run is
    // gone, while the thread could still be using both.
    ~Worker() override { Stop(INFINITE); }

private:
    void Run(ZnSignal& stop) override { m_body(stop); }
    std::function<void(ZnSignal&)> m_body;
};

// Polls the stop signal as a thread body should, counting its rounds.
auto Polling(std::atomic<int>& rounds, std::atomic<bool>& prepared)
{
    return [&rounds, &prepared](ZnSignal& stop) {
        SMRO::Set();
        prepared = SMRO::IsSet();
        // The timed wait both paces the loop and notices the stop request.
        while (!stop.Wait(1))
            ++rounds;
    };
}

TEST(ZnSignal, StaysSetUntilReset)
{
    ZnSignal signal;
    EXPECT_EQ(signal.Wait(0), 0);
    const auto start = Clock::now();
    EXPECT_EQ(signal.Wait(40), 0);
    EXPECT_GE(MsSince(start), 39);
    signal.Set();
    EXPECT_NE(signal.Wait(0), 0);
    EXPECT_NE(signal.Wait(INFINITE), 0);  // still set
    signal.Reset();
    EXPECT_EQ(signal.Wait(0), 0);
    EXPECT_NE(ZnSignal(true).Wait(0), 0);
}

TEST(ZnSignal, WakesAWaiterOnAnotherThread)
{
    ZnSignal signal;
    // Stays -1 if the wait times out, since 0 is a possible waiting time.
    std::atomic<long> waited{-1};
    std::thread waiter([&] {
        const auto start = Clock::now();
        if (signal.Wait(5000))
            waited = MsSince(start);
    });
    // Gives the waiter time to block. If it is late, the signal is still set when it arrives, so
    // the test holds either way.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    signal.Set();
    waiter.join();
    EXPECT_GE(waited, 0);
    EXPECT_LT(waited, 2000);
}

TEST(ZnThread, RunsTheBodyUntilStopped)
{
    std::atomic<int> rounds{0};
    std::atomic<bool> prepared{false};
    Worker worker(Polling(rounds, prepared));
    EXPECT_FALSE(worker.IsActive());
    EXPECT_TRUE(worker.Stop(0));  // never started: nothing to wait for
    ASSERT_TRUE(worker.Start(0xFFFFFFFF));
    EXPECT_TRUE(worker.IsActive());
    EXPECT_FALSE(worker.Start(0xFFFFFFFF));  // one run at a time
    // Three rounds prove that the body is really running before the checks that follow.
    while (rounds < 3)
        std::this_thread::yield();
    EXPECT_FALSE(SMRO::IsSet());  // only the worker thread was set up
    EXPECT_TRUE(worker.Stop(1000));
    EXPECT_FALSE(worker.IsActive());
    EXPECT_TRUE(prepared);

    // A new run starts with the stop signal cleared.
    const int before = rounds;
    ASSERT_TRUE(worker.Start());
    while (rounds < before + 3)
        std::this_thread::yield();
    EXPECT_TRUE(worker.IsActive());
    EXPECT_TRUE(worker.Stop(1000));
}

TEST(ZnThread, StopGivesUpAfterItsTimeWhileTheBodyRunsOn)
{
    ZnSignal release;
    Worker worker([&](ZnSignal&) { release.Wait(INFINITE); });  // ignores its stop signal
    ASSERT_TRUE(worker.Start());
    const auto start = Clock::now();
    EXPECT_FALSE(worker.Stop(50));
    EXPECT_GE(MsSince(start), 49);
    EXPECT_TRUE(worker.IsActive());
    EXPECT_FALSE(worker.Start());
    // The body ends only on this signal; without it the endless Stop below would never return.
    release.Set();
    EXPECT_TRUE(worker.Stop(INFINITE));
    EXPECT_FALSE(worker.IsActive());
}

TEST(ZnThread, SubclassThatStopsInItsDestructorOutlivesItsBody)
{
    std::atomic<bool> finished{false};
    {
        Worker worker([&](ZnSignal& stop) {
            while (!stop.Wait(5)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));  // slow to wind down
            finished = true;
        });
        ASSERT_TRUE(worker.Start());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The body sets this 50 ms after seeing the stop signal, so it is true here only if the
    // destructor waited for the thread.
    EXPECT_TRUE(finished);
}

TEST(ZnThread, BodyThatThrowsJustEnds)
{
    // An exception leaving a std::thread's function would end the whole process, so it has to be
    // caught before it gets that far.
    Worker worker([](ZnSignal&) { throw std::runtime_error("lost"); });
    ASSERT_TRUE(worker.Start());
    EXPECT_TRUE(worker.Stop(1000));
    EXPECT_FALSE(worker.IsActive());
    EXPECT_TRUE(worker.Start());  // and it can run again
}

TEST(ZnThread, BodyAskingToStopItselfIsNotBlocked)
{
    std::atomic<int> result{-1};
    Worker* self = nullptr;
    Worker worker([&](ZnSignal& stop) {
        result = self->Stop(INFINITE) ? 1 : 0;
        result = result + (stop.Wait(0) ? 10 : 0);
    });
    // Must be set before Start, because the body uses it at once.
    self = &worker;
    ASSERT_TRUE(worker.Start());
    EXPECT_TRUE(worker.Stop(5000));
    EXPECT_EQ(result, 10);  // Stop returned false at once, the signal is set
}

}  // namespace
