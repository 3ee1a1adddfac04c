// StoreHealth: what /healthz answers, known without touching the disk. A
// probe thread writes the store's check row every `probeEvery` (and at once
// when asked for a deep check); the answer comes from the last probe, the
// last commit and what waits for the disk: a probe or a commit that takes
// longer than `limit` makes the store "slow" at once, whatever the disk does.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "tools/scoreserver/GroupCommitter.h"
#include "tools/scoreserver/ScoreStore.h"

class StoreHealth {
public:
    using Clock = std::chrono::steady_clock;
    // `onFailure` is called (on the probe thread) when a probe fails where
    // the one before did not, or fails otherwise, with its error. `store` and `committer` must outlive this.
    StoreHealth(ScoreStore& store, const GroupCommitter& committer, std::chrono::milliseconds probeEvery,
                std::chrono::milliseconds limit, std::function<void(const std::string&)> onFailure);
    ~StoreHealth();
    StoreHealth(const StoreHealth&) = delete;
    StoreHealth& operator=(const StoreHealth&) = delete;

    // Empty when the store is well, otherwise why not ("store not writable:
    // ...", "store slow: ..."). Never waits for the store.
    std::string Problem() const;
    // Probes now and waits for it, at most the limit; then as Problem().
    std::string ProbeNow();

private:
    void Loop();

    ScoreStore& m_store;
    const GroupCommitter& m_committer;
    std::chrono::milliseconds m_probeEvery;
    std::chrono::milliseconds m_limit;
    std::function<void(const std::string&)> m_onFailure;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_probed;
    bool m_stopping = false;
    bool m_asked = true;  // the first probe runs at once
    unsigned long long m_started = 0, m_finished = 0;  // probes
    Clock::time_point m_probeSince;                     // of the probe running
    bool m_probing = false;
    Clock::time_point m_probeAt;                        // when the last probe ended
    bool m_probeOk = true;
    std::string m_probeError;
    std::thread m_thread;
};
