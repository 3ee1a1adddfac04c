/*
 * Queues submissions from any thread and has writer threads pass them to the store in groups. The
 * queue and the stop flag share one mutex, which is free while the store works and callbacks run.
 * After Stop() the writers still empty the queue before they end.
 */
#include "tools/scoreserver/GroupCommitter.h"

GroupCommitter::GroupCommitter(ScoreStore& store, int writers, size_t maxGroup)
    : m_store(store), m_maxGroup(maxGroup < 1 ? 1 : maxGroup) {
    for (int i = 0; i < (writers < 1 ? 1 : writers); ++i) m_writers.emplace_back([this] { WriterLoop(); });
}

GroupCommitter::~GroupCommitter() { Stop(); }

void GroupCommitter::Submit(PendingAdd submission, Done done) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopping) {
            m_queue.push_back({std::move(submission), std::move(done)});
            m_work.notify_one();
            return;
        }
    }
    done(Outcome::Stopped, "the server is stopping");
}

void GroupCommitter::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_work.notify_all();
    for (std::thread& writer : m_writers)
        if (writer.joinable()) writer.join();
}

void GroupCommitter::WriterLoop() {
    std::vector<Waiting> group;
    std::vector<PendingAdd*> items;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_work.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty()) return;  // stopping, and nothing left
            // With a limit of 256 and 300 waiting, this group takes 256 and leaves 44.
            while (!m_queue.empty() && group.size() < m_maxGroup) {
                group.push_back(std::move(m_queue.front()));
                m_queue.pop_front();
            }
        }
        items.clear();
        // These pointers stay valid because `group` does not change again until the callbacks are
        // done.
        for (Waiting& waiting : group) items.push_back(&waiting.submission);
        std::string error;
        bool stored = m_store.AddGroup(items, error);
        for (Waiting& waiting : group) waiting.done(stored ? Outcome::Stored : Outcome::Failed, error);
        group.clear();
    }
}
