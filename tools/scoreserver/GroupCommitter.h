// GroupCommitter: takes submissions from any thread and stores them in
// groups, one transaction for all that waited while the previous group was
// committed. Each is answered (its callback called) only after its group's
// commit returned, so "OK" means stored.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/scoreserver/ScoreStore.h"

class GroupCommitter {
public:
    enum class Outcome { Stored, Failed, Stopped };
    // Called on a writer thread (Stopped: on the caller's), with the store's
    // error text when it Failed.
    using Done = std::function<void(Outcome outcome, const std::string& error)>;

    // `writers` threads commit groups of at most `maxGroup` submissions.
    // `store` must outlive the committer.
    GroupCommitter(ScoreStore& store, int writers, size_t maxGroup = 256);
    ~GroupCommitter();
    GroupCommitter(const GroupCommitter&) = delete;
    GroupCommitter& operator=(const GroupCommitter&) = delete;

    void Submit(PendingAdd submission, Done done);
    // Commits what waits, then answers every later submission at once with
    // Stopped. Returns after the writers have ended.
    void Stop();

private:
    struct Waiting {
        PendingAdd submission;
        Done done;
    };
    void WriterLoop();

    ScoreStore& m_store;
    size_t m_maxGroup;
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::deque<Waiting> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_writers;
};
