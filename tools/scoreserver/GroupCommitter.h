// GroupCommitter: takes submissions from any thread and stores them in
// groups, one transaction for all that waited while the previous group was
// committed. Each is answered (its callback called) only after its group's
// commit returned, so "OK" means stored; or, when a commit limit is set and
// its wait passes it, at once with TimedOut (the disk hangs: the submission
// may still be stored later, never answered twice).
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "tools/scoreserver/ScoreStore.h"

class GroupCommitter {
public:
    enum class Outcome { Stored, Failed, Stopped, TimedOut };
    // Called once per submission: on a writer thread, on the limit's watch
    // (TimedOut) or on the caller's (Stopped), with the store's error text
    // when it Failed, and the submission (`added` and `newGame` set when it
    // was Stored).
    using Done = std::function<void(Outcome outcome, const std::string& error, const PendingAdd& submission)>;
    using Clock = std::chrono::steady_clock;

    // `writers` threads commit groups of at most `maxGroup` submissions; a
    // submission waits at most `commitLimit` for its answer (0: no limit).
    // `store` must outlive the committer.
    GroupCommitter(ScoreStore& store, int writers, size_t maxGroup = 256,
                   std::chrono::milliseconds commitLimit = std::chrono::milliseconds(0));
    ~GroupCommitter();
    GroupCommitter(const GroupCommitter&) = delete;
    GroupCommitter& operator=(const GroupCommitter&) = delete;

    void Submit(PendingAdd submission, Done done);
    // Commits what waits, then answers every later submission at once with
    // Stopped. Returns after the writers have ended.
    void Stop();

    // What waits for the store now: submissions queued or in a commit that
    // has not returned, and how long the oldest has waited.
    struct Backlog {
        size_t waiting = 0;
        Clock::duration oldest{};
    };
    Backlog Waiting() const;
    // How the last commit ended (none yet: ok).
    struct LastCommit {
        Clock::time_point at;
        bool ok = true;
        std::string error;
    };
    LastCommit Last() const;

private:
    struct Ticket {
        PendingAdd submission;
        Done done;
        Clock::time_point since;
        bool answered = false;  // under m_mutex
    };
    using TicketPtr = std::shared_ptr<Ticket>;
    void WriterLoop();
    void LimitLoop();

    ScoreStore& m_store;
    size_t m_maxGroup;
    std::chrono::milliseconds m_commitLimit;
    mutable std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_limitWake;
    std::deque<TicketPtr> m_queue;
    std::set<TicketPtr> m_inCommit;
    LastCommit m_last;
    bool m_stopping = false;
    bool m_writersDone = false;
    std::vector<std::thread> m_writers;
    std::thread m_limitWatch;
};
