/*
 * Queues submissions and lets writer threads store them group by group. A ticket goes from m_queue
 * to m_inCommit while the store works on it, and its callback runs after the store returns. With a
 * commit limit, a second kind of thread looks for tickets that waited too long and answers those
 * early. One mutex guards both containers and the `answered` flag, which decides who calls back;
 * callbacks run without it.
 */
#include "tools/scoreserver/GroupCommitter.h"

#include <algorithm>

GroupCommitter::GroupCommitter(ScoreStore& store, int writers, size_t maxGroup, std::chrono::milliseconds commitLimit)
    : m_store(store), m_maxGroup(maxGroup < 1 ? 1 : maxGroup), m_commitLimit(commitLimit) {
    // Set before the threads start, so it needs no lock.
    m_last.at = Clock::now();
    for (int i = 0; i < (writers < 1 ? 1 : writers); ++i) m_writers.emplace_back([this] { WriterLoop(); });
    if (m_commitLimit.count() > 0) m_limitWatch = std::thread([this] { LimitLoop(); });
}

GroupCommitter::~GroupCommitter() { Stop(); }

void GroupCommitter::Submit(PendingAdd submission, Done done) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopping) {
            m_queue.push_back(std::make_shared<Ticket>(Ticket{std::move(submission), std::move(done), Clock::now()}));
            m_work.notify_one();
            return;
        }
    }
    // Reached only when nothing was moved out, so `submission` is still whole here. The lock is
    // already released.
    done(Outcome::Stopped, "the server is stopping", submission);
}

void GroupCommitter::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // The writers are joined first because they drain the queue; the limit watch runs on
    // meanwhile, so a commit that hangs during the stop is still answered. The joinable() checks
    // let the destructor call this again after an explicit Stop().
    m_work.notify_all();
    for (std::thread& writer : m_writers)
        if (writer.joinable()) writer.join();
    {
        std::lock_guard lock(m_mutex);
        m_writersDone = true;
    }
    m_limitWake.notify_all();
    if (m_limitWatch.joinable()) m_limitWatch.join();
}

GroupCommitter::Backlog GroupCommitter::Waiting() const {
    std::lock_guard lock(m_mutex);
    Backlog backlog;
    backlog.waiting = m_queue.size() + m_inCommit.size();
    Clock::time_point oldest = Clock::time_point::max();
    // The queue is in order of arrival, so its front is the oldest; m_inCommit is sorted by
    // pointer and must be searched whole.
    if (!m_queue.empty()) oldest = m_queue.front()->since;
    for (const TicketPtr& ticket : m_inCommit) oldest = std::min(oldest, ticket->since);
    if (backlog.waiting > 0) backlog.oldest = Clock::now() - oldest;
    return backlog;
}

GroupCommitter::LastCommit GroupCommitter::Last() const {
    std::lock_guard lock(m_mutex);
    return m_last;
}

void GroupCommitter::WriterLoop() {
    std::vector<TicketPtr> group;
    std::vector<PendingAdd*> items;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_work.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty()) return;  // stopping, and nothing left
            while (!m_queue.empty() && group.size() < m_maxGroup) {
                group.push_back(std::move(m_queue.front()));
                m_queue.pop_front();
                m_inCommit.insert(group.back());
            }
        }
        items.clear();
        // The store gets plain pointers into the tickets, which `group` keeps alive until the
        // callbacks are done.
        for (TicketPtr& ticket : group) items.push_back(&ticket->submission);
        std::string error;
        bool stored = m_store.AddGroup(items, error);
        std::vector<TicketPtr> answer;
        {
            std::lock_guard lock(m_mutex);
            m_last = {Clock::now(), stored, error};
            for (TicketPtr& ticket : group) {
                m_inCommit.erase(ticket);
                // A ticket the watch has already answered is left out, though it may have been
                // stored.
                if (!ticket->answered) answer.push_back(ticket);
                ticket->answered = true;
            }
        }
        for (TicketPtr& ticket : answer) ticket->done(stored ? Outcome::Stored : Outcome::Failed, error, ticket->submission);
        group.clear();
    }
}

void GroupCommitter::LimitLoop() {
    // A tenth of the limit between looks: an answer comes at most that late.
    auto step = std::max<Clock::duration>(m_commitLimit / 10, std::chrono::milliseconds(1));
    std::unique_lock lock(m_mutex);
    while (!m_limitWake.wait_for(lock, step, [this] { return m_writersDone; })) {
        Clock::time_point cut = Clock::now() - m_commitLimit;
        std::vector<TicketPtr> late;
        // Queued ones are dropped: they were answered, nobody waits for them.
        while (!m_queue.empty() && m_queue.front()->since <= cut) {
            late.push_back(std::move(m_queue.front()));
            m_queue.pop_front();
        }
        // Tickets in a commit are marked but stay in the set, since the store still works on them.
        for (const TicketPtr& ticket : m_inCommit)
            if (!ticket->answered && ticket->since <= cut) late.push_back(ticket);
        for (const TicketPtr& ticket : late) ticket->answered = true;
        if (late.empty()) continue;
        lock.unlock();
        for (const TicketPtr& ticket : late) ticket->done(Outcome::TimedOut, "the store did not commit in time", ticket->submission);
        lock.lock();
    }
}
