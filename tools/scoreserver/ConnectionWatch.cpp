#include "tools/scoreserver/ConnectionWatch.h"

#include <sys/socket.h>

using Clock = ConnectionWatch::Clock;

struct ConnectionWatch::Entry {
    int fd;
    Clock::time_point deadline;
    bool cut = false;
};

ConnectionWatch::ConnectionWatch(std::chrono::milliseconds limit, std::function<void()> onCutOff)
    : m_limit(limit), m_onCutOff(std::move(onCutOff)), m_thread([this] { Loop(); }) {}

ConnectionWatch::~ConnectionWatch() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
    for (Entry* entry : m_entries) delete entry;
}

ConnectionWatch::Entry* ConnectionWatch::Opened(int fd) {
    auto* entry = new Entry{fd, Clock::now() + m_limit};
    std::lock_guard lock(m_mutex);
    m_entries.insert(entry);
    return entry;
}

void ConnectionWatch::RequestIn(Entry* entry) {
    std::lock_guard lock(m_mutex);
    entry->deadline = Clock::time_point::max();
}

void ConnectionWatch::Answered(Entry* entry) {
    std::lock_guard lock(m_mutex);
    entry->deadline = Clock::now() + m_limit;
}

void ConnectionWatch::Closed(Entry* entry) {
    {
        std::lock_guard lock(m_mutex);
        m_entries.erase(entry);
        if (entry->cut) --m_cut;
    }
    delete entry;
}

ConnectionWatch::Room ConnectionWatch::MakeRoom(size_t limit) {
    std::lock_guard lock(m_mutex);
    if (m_entries.size() - m_cut < limit) return Room::Free;
    Entry* oldest = nullptr;
    for (Entry* entry : m_entries)
        if (!entry->cut && entry->deadline != Clock::time_point::max() &&
            (!oldest || entry->deadline < oldest->deadline))
            oldest = entry;
    if (!oldest) return Room::Full;
    // As when its time runs out: the library closes it on its next read.
    shutdown(oldest->fd, SHUT_RDWR);
    oldest->cut = true;
    ++m_cut;
    return Room::Made;
}

void ConnectionWatch::Loop() {
    // A quarter of the limit between looks, at most a second: a request is
    // cut at most that late.
    auto step = std::min<Clock::duration>(m_limit / 4, std::chrono::seconds(1));
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, step, [this] { return m_stopping; })) {
        auto now = Clock::now();
        for (Entry* entry : m_entries) {
            if (entry->cut || entry->deadline > now) continue;
            // Under the lock: the socket is still open (Closed() waits for
            // it), and shutting it down makes the server's next read fail,
            // after which the library closes the connection its own way.
            shutdown(entry->fd, SHUT_RDWR);
            entry->cut = true;
            ++m_cut;
            m_onCutOff();
        }
    }
}
