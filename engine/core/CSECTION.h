// CSECTION: a recursive critical section. The thread that holds it may enter
// it again; every Enter needs its Leave. CSECTION::Guard enters on
// construction and leaves on destruction.
#pragma once

#include <mutex>

class CSECTION {
public:
    CSECTION() = default;
    CSECTION(const CSECTION&) = delete;
    CSECTION& operator=(const CSECTION&) = delete;

    void Enter() { m_mutex.lock(); }
    void Leave() { m_mutex.unlock(); }
    // Enters when no other thread holds it; true when entered.
    bool TryEnter() { return m_mutex.try_lock(); }

    // Also usable with std::lock_guard / std::unique_lock / std::scoped_lock.
    void lock() { Enter(); }
    void unlock() { Leave(); }
    bool try_lock() { return TryEnter(); }

    class Guard {
    public:
        explicit Guard(CSECTION& cs) : m_cs(cs) { m_cs.Enter(); }
        ~Guard() { m_cs.Leave(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        CSECTION& m_cs;
    };

private:
    std::recursive_mutex m_mutex;
};
