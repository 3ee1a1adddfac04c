#include "engine/core/ZnThread.h"

#include <chrono>
#include <system_error>

namespace {

thread_local bool t_prepared = false;
// The thread object whose body runs on this thread, if any.
thread_local const ZnThread* t_running = nullptr;

}  // namespace

void ZnSignal::Set()
{
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_all();
}

void ZnSignal::Reset()
{
    std::lock_guard lock(m_mutex);
    m_set = false;
}

int ZnSignal::Wait(DWORD ms) const
{
    std::unique_lock lock(m_mutex);
    if (ms == INFINITE)
        m_changed.wait(lock, [this] { return m_set; });
    else if (ms > 0)
        m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_set; });
    return m_set ? 1 : 0;
}

void SMRO::Set()
{
    t_prepared = true;
}

bool SMRO::IsSet()
{
    return t_prepared;
}

ZnThread::ZnThread() = default;

ZnThread::~ZnThread()
{
    std::lock_guard lifecycle(m_lifecycle);
    m_stop.Set();
    Join();
}

bool ZnThread::Start(DWORD)
{
    std::lock_guard lifecycle(m_lifecycle);
    if (IsActive())
        return false;
    Join();  // the last run has ended; collect its thread
    m_stop.Reset();
    {
        std::lock_guard lock(m_mutex);
        m_active = true;
    }
    try {
        m_thread = std::thread([this] {
            t_running = this;
            try {
                Run(m_stop);
            } catch (...) {
                // Nothing to hand it to: the thread just ends.
            }
            {
                std::lock_guard lock(m_mutex);
                m_active = false;
            }
            m_ended.notify_all();
        });
    } catch (const std::system_error&) {
        std::lock_guard lock(m_mutex);
        m_active = false;
        return false;
    }
    return true;
}

bool ZnThread::Stop(DWORD ms)
{
    m_stop.Set();
    if (t_running == this)
        return false;  // the body asking to stop itself: it ends when it returns
    std::lock_guard lifecycle(m_lifecycle);
    bool ended;
    {
        std::unique_lock lock(m_mutex);
        auto done = [this] { return !m_active; };
        if (ms == INFINITE) {
            m_ended.wait(lock, done);
            ended = true;
        } else {
            ended = m_ended.wait_for(lock, std::chrono::milliseconds(ms), done);
        }
    }
    if (ended)
        Join();
    return ended;
}

bool ZnThread::IsActive() const
{
    std::lock_guard lock(m_mutex);
    return m_active;
}

void ZnThread::Join()
{
    if (!m_thread.joinable())
        return;
    if (t_running == this)
        m_thread.detach();  // destroyed by its own body: nothing left to wait for
    else
        m_thread.join();
}
