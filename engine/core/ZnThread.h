// Threads of the core library: a signal to wait on, the per-thread set-up
// call, and a thread object whose body a subclass writes.
//
//   class Worker : public ZnThread {
//       void Run(ZnSignal& stop) override {
//           SMRO::Set();
//           while (!stop.Wait(0)) { ...one step... }
//       }
//   public:
//       ~Worker() override { Stop(INFINITE); }  // before the members go
//   };
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/CoreExport.h"
#include "platform/system/WinTypes.h"

// A manual-reset event: once Set it stays set, for every waiter, until Reset.
// Any thread may set, reset and wait.
class ZNCORE_API ZnSignal {
public:
    explicit ZnSignal(bool set = false) : m_set(set) {}
    ZnSignal(const ZnSignal&) = delete;
    ZnSignal& operator=(const ZnSignal&) = delete;

    void Set();
    void Reset();
    // Waits up to `ms` milliseconds (0: just looks, INFINITE: no limit) for the
    // signal; nonzero when it is set.
    int Wait(DWORD ms) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_set;
};

// Per-thread set-up that a thread body calls first, before it uses the core
// library. Every thread here starts ready to use it, so Set only records that
// the set-up ran (IsSet), which lets code check that it runs on a prepared
// thread.
struct ZNCORE_API SMRO {
    static void Set();
    static bool IsSet();  // for the calling thread
};

// A thread object. A subclass writes the body (Run); Start runs it on a new
// thread with a fresh stop signal, which the body polls to end early.
class ZNCORE_API ZnThread {
public:
    ZnThread();
    // Stops the thread and waits for it, however long that takes. A subclass
    // whose body uses the subclass's own members calls Stop(INFINITE) in its
    // own destructor, so that the body has ended before those members go.
    // The body must not destroy its own thread object.
    virtual ~ZnThread();
    ZnThread(const ZnThread&) = delete;
    ZnThread& operator=(const ZnThread&) = delete;

    // Runs the body on a new thread; false when it is still running from the
    // last Start or no thread can be made. `priority` 0xFFFFFFFF is the normal
    // priority; other values are accepted and run at the normal priority too.
    bool Start(DWORD priority = 0xFFFFFFFF);
    // Sets the stop signal and waits up to `ms` milliseconds (INFINITE: no
    // limit) for the body to end. True when it has ended (or never ran); false
    // when it is still running, in which case it is stopped again and waited
    // for by the next Start or the destructor. Called from the body itself it
    // only sets the signal and returns false.
    bool Stop(DWORD ms);
    // True from Start until the body has returned.
    bool IsActive() const;

protected:
    // The body, on the new thread. It should end soon once `stop` is set.
    // An exception it lets out ends the thread and is dropped.
    virtual void Run(ZnSignal& stop) = 0;

private:
    void Join();

    ZnSignal m_stop;
    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_active = false;
    std::thread m_thread;
    std::mutex m_lifecycle;  // one Start/Stop/destruction at a time
};
