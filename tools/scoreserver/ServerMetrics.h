// ServerMetrics: the counters behind GET /metrics, in Prometheus' text
// format. Updated from any thread without locks.
#pragma once

#include <array>
#include <atomic>
#include <string>

class ServerMetrics {
public:
    // One finished request: its status (0 when the connection ended without
    // an answer of ours) and how long it took.
    void Request(int status, double seconds);
    void StoreError() { ++m_storeErrors; }
    void ConnectionOpened() { ++m_connections; }
    void ConnectionClosed() { --m_connections; }
    void RequestCutOff() { ++m_cutOff; }
    void ConnectionDropped() { ++m_dropped; }
    void ConnectionRefused() { ++m_refused; }
    // What waits for the store now, told with the counters.
    struct StoreState {
        size_t waiting = 0;          // submissions waiting for their commit
        double oldestSeconds = 0;    // the longest of those waits
        bool healthy = true;         // as /healthz answers
        long long logBytes = -1;     // the store's write-ahead log; -1: none
        long long inProgress = -1;   // requests counted against the per-address bound; -1: no bound
    };
    std::string Text(const StoreState& store) const;

    static constexpr std::array<int, 13> kStatuses{200, 400, 403, 404, 405, 413, 414, 429, 431, 500, 501, 503, 0};
    static constexpr std::array<double, 12> kBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                     0.05,   0.1,   0.25,   0.5,   1.0,  2.5};

private:
    std::array<std::atomic<long long>, kStatuses.size() + 1> m_byStatus{};  // last: any other
    std::array<std::atomic<long long>, kBuckets.size() + 1> m_buckets{};    // last: +Inf
    std::atomic<long long> m_micros{0};
    std::atomic<long long> m_storeErrors{0};
    std::atomic<long long> m_connections{0};
    std::atomic<long long> m_cutOff{0};
    std::atomic<long long> m_dropped{0};
    std::atomic<long long> m_refused{0};
};
