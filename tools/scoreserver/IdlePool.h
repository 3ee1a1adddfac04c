// IdlePool: a few connections shared by many threads. Take() lends one that
// nobody uses, waiting while all are out; it comes back when the lease ends.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

template <typename T>
class IdlePool {
public:
    class Lease {
    public:
        Lease(IdlePool& pool, T item) : m_pool(pool), m_item(item) {}
        ~Lease() { m_pool.Give(m_item); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        T& operator*() { return m_item; }
        T* operator->() { return &m_item; }

    private:
        IdlePool& m_pool;
        T m_item;
    };

    // Adds an item (before any Take).
    void Add(T item) { m_idle.push_back(item); }
    Lease Take() {
        std::unique_lock lock(m_mutex);
        m_free.wait(lock, [this] { return !m_idle.empty(); });
        T item = m_idle.back();
        m_idle.pop_back();
        return Lease(*this, item);
    }

private:
    void Give(T item) {
        {
            std::lock_guard lock(m_mutex);
            m_idle.push_back(item);
        }
        m_free.notify_one();
    }

    std::mutex m_mutex;
    std::condition_variable m_free;
    std::vector<T> m_idle;
};
