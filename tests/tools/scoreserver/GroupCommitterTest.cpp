// Submissions that wait while a group is committed go together into the next
// group, and each hears of its own group's outcome only after the commit.
#include "tools/scoreserver/GroupCommitter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

namespace {

// A store whose first commit waits until the test lets it go, and which can
// be told to fail.
class RecordingStore final : public ScoreStore {
public:
    bool AddGroup(const std::vector<PendingAdd*>& group, std::string& error) override {
        std::unique_lock lock(m_mutex);
        m_groupSizes.push_back(group.size());
        m_inCommit = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
        for (PendingAdd* item : group) item->added = static_cast<int>(item->entries.size());
        if (failing) error = "disk full";
        return !failing;
    }
    bool Top(const std::string&, int, std::vector<ScoreEntry>&, std::string&) override { return true; }
    bool Games(const std::string&, int, std::vector<std::string>&, std::string&) override { return true; }
    bool CheckWritable(std::string&) override { return true; }
    bool List(const std::string&, const EntryFilter&, std::vector<ScoreEntry>&, std::string&) override { return true; }
    int Remove(const std::string&, const EntryFilter&, std::string&) override { return 0; }

    // m_inCommit stays true once set, so this waits for the first commit only and returns at once
    // afterwards.
    void WaitForCommit() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_inCommit; });
    }
    void Release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    std::vector<size_t> GroupSizes() {
        std::lock_guard lock(m_mutex);
        return m_groupSizes;
    }
    // Atomic because the test sets it without the mutex that AddGroup holds.
    std::atomic<bool> failing{false};

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_inCommit = false;
    bool m_released = false;
    std::vector<size_t> m_groupSizes;
};

// One submission for game "G" with a single entry: One(3) is player "P3" with score 3.
PendingAdd One(int i) { return {"G", {{"P" + std::to_string(i), i, "20070620194712"}}}; }

TEST(GroupCommitter, WhatWaitsDuringACommitGoesInTheNextGroup) {
    RecordingStore store;
    std::atomic<int> stored{0};
    {
        GroupCommitter committer(store, 1);
        committer.Submit(One(0), [&](GroupCommitter::Outcome outcome, const std::string&, const PendingAdd&) {
            if (outcome == GroupCommitter::Outcome::Stored) ++stored;
        });
        store.WaitForCommit();  // the first group is being committed
        for (int i = 1; i <= 20; ++i)
            committer.Submit(One(i), [&](GroupCommitter::Outcome outcome, const std::string&, const PendingAdd&) {
                if (outcome == GroupCommitter::Outcome::Stored) ++stored;
            });
        EXPECT_EQ(stored, 0);  // nobody is answered before the commit
        store.Release();
    }  // the committer's end waits for what was queued
    EXPECT_EQ(stored, 21);
    EXPECT_EQ(store.GroupSizes(), (std::vector<size_t>{1, 20}));
}

TEST(GroupCommitter, AFailedCommitFailsEverySubmissionOfItsGroup) {
    RecordingStore store;
    store.failing = true;
    store.Release();
    std::atomic<int> failed{0};
    std::string seen;
    std::mutex mutex;
    {
        GroupCommitter committer(store, 2);
        for (int i = 0; i < 10; ++i)
            committer.Submit(One(i), [&](GroupCommitter::Outcome outcome, const std::string& error, const PendingAdd&) {
                if (outcome != GroupCommitter::Outcome::Failed) return;
                ++failed;
                std::lock_guard lock(mutex);
                seen = error;
            });
    }
    EXPECT_EQ(failed, 10);
    EXPECT_EQ(seen, "disk full");
}

TEST(GroupCommitter, AfterStopSubmissionsAreAnsweredAtOnce) {
    RecordingStore store;
    store.Release();
    GroupCommitter committer(store, 1);
    committer.Stop();
    GroupCommitter::Outcome got = GroupCommitter::Outcome::Stored;
    committer.Submit(One(1), [&](GroupCommitter::Outcome outcome, const std::string&, const PendingAdd&) { got = outcome; });
    EXPECT_EQ(got, GroupCommitter::Outcome::Stopped);
    EXPECT_TRUE(store.GroupSizes().empty());
}

// A commit that does not return: its submission and those queued behind it
// are answered TimedOut within the limit, once each, also when the commit
// returns at last.
TEST(GroupCommitter, ACommitThatHangsIsAnsweredWithinTheLimit) {
    RecordingStore store;
    std::atomic<int> timedOut{0}, other{0};
    auto count = [&](GroupCommitter::Outcome outcome, const std::string&, const PendingAdd&) {
        ++(outcome == GroupCommitter::Outcome::TimedOut ? timedOut : other);
    };
    {
        GroupCommitter committer(store, 1, 256, std::chrono::milliseconds(100));
        committer.Submit(One(0), count);
        store.WaitForCommit();
        committer.Submit(One(1), count);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (timedOut < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(timedOut, 2);
        EXPECT_EQ(committer.Waiting().waiting, 1u);  // the commit itself still waits for the disk
        store.Release();
    }
    EXPECT_EQ(timedOut, 2);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(store.GroupSizes(), (std::vector<size_t>{1}));  // the one queued was dropped
}

}  // namespace
