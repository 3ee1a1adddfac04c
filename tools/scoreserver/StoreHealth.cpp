/*
 * Judges whether the store takes writes, from a background probe and from the commits of real
 * submissions. Loop runs CheckWritable at an interval or when asked and records the outcome under
 * m_mutex; Problem weighs that against the committer's state, and ProbeNow forces a new probe
 * first. An empty string means healthy.
 */
#include "tools/scoreserver/StoreHealth.h"

#include <cstdio>

namespace {

std::string Seconds(StoreHealth::Clock::duration wait) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", std::chrono::duration<double>(wait).count());
    return text;
}

}  // namespace

// The thread starts inside the initializer list, so m_thread has to be declared after every member
// Loop uses.
StoreHealth::StoreHealth(ScoreStore& store, const GroupCommitter& committer, std::chrono::milliseconds probeEvery,
                         std::chrono::milliseconds limit, std::function<void(const std::string&)> onFailure)
    : m_store(store),
      m_committer(committer),
      m_probeEvery(probeEvery),
      m_limit(limit),
      m_onFailure(std::move(onFailure)),
      m_thread([this] { Loop(); }) {}

StoreHealth::~StoreHealth() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

// Slowness is checked before failure: a backlog or a probe stuck beyond m_limit has no result yet
// to report.
std::string StoreHealth::Problem() const {
    auto now = Clock::now();
    GroupCommitter::Backlog backlog = m_committer.Waiting();
    if (backlog.waiting > 0 && backlog.oldest > m_limit)
        return "store slow: " + std::to_string(backlog.waiting) + " submissions waiting, the oldest for " +
               Seconds(backlog.oldest);
    GroupCommitter::LastCommit commit = m_committer.Last();
    std::lock_guard lock(m_mutex);
    if (m_probing && now - m_probeSince > m_limit) return "store slow: the health probe waits for " + Seconds(now - m_probeSince);
    // The newer of the last probe and the last commit tells.
    if (commit.at > m_probeAt) return commit.ok ? "" : "store not writable: " + commit.error;
    return m_probeOk ? "" : "store not writable: " + m_probeError;
}

std::string StoreHealth::ProbeNow() {
    std::unique_lock lock(m_mutex);
    // With probe 5 still running, m_started is 5 and 6 is wanted, so the end of probe 5 does not
    // satisfy the wait.
    unsigned long long wanted = m_started + 1;  // one that starts after this call
    m_asked = true;
    m_wake.notify_all();
    if (!m_probed.wait_for(lock, m_limit, [&] { return m_finished >= wanted || m_stopping; }))
        return "store slow: the health probe waits for " + Seconds(Clock::now() - m_probeSince);
    // Problem locks the same mutex, which must not be locked twice by one thread.
    lock.unlock();
    return Problem();
}

void StoreHealth::Loop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait_for(lock, m_probeEvery, [this] { return m_stopping || m_asked; });
        if (m_stopping) return;
        m_asked = false;
        ++m_started;
        m_probing = true;
        m_probeSince = Clock::now();
        // Unlocked during the write, so that Problem can still answer and notice a probe that
        // hangs.
        lock.unlock();
        std::string error;
        bool ok = m_store.CheckWritable(error);
        lock.lock();
        // Told once, when it starts or changes, not at every probe.
        if (!ok && m_onFailure && (m_probeOk || error != m_probeError)) {
            lock.unlock();
            m_onFailure(error);
            lock.lock();
        }
        m_probing = false;
        m_probeAt = Clock::now();
        m_probeOk = ok;
        m_probeError = error;
        // Raised only after the result is stored, so a woken ProbeNow reads this probe's outcome.
        ++m_finished;
        m_probed.notify_all();
    }
}
