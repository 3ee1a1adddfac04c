// A process of its own for a part of a test: a writer killed at a random
// moment, a process id that was used and is free again. The test program
// plays the part itself: ZN_TEST_CHILD(name) defines what the process does
// with the texts it is given, ChildProcess starts it.
//
//   ZN_TEST_CHILD(endless_writer) { Write(args[0]); for (;;) ...; }
//   zntest::ChildProcess writer("endless_writer", {path});
//   writer.Kill();
//
// On POSIX the child is a fork of the test; on Windows the test program is
// started again with the part's name on its command line (TestMain.cpp).
// Either way it knows only what `args` tells it.
#pragma once

#include <string>
#include <vector>

namespace zntest {

using ChildArgs = std::vector<std::string>;
using ChildBody = int (*)(const ChildArgs& args);

// Makes `body` the part called `name`; used by ZN_TEST_CHILD.
bool RegisterChild(const char* name, ChildBody body);
// The part called `name`, or null.
ChildBody FindChild(const std::string& name);

class ChildProcess {
public:
    // Starts the part `name` with `args`; Started() says whether it did.
    ChildProcess(const std::string& name, const ChildArgs& args = {});
    // Kills the process if it still runs, and waits for it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_id > 0; }
    long Id() const { return m_id; }
    // Ends the process at once, as a crash or the task manager would.
    void Kill();
    // Waits for the end: the part's result, or -1 when it was killed or failed.
    int Wait();

private:
    long m_id = 0;
    [[maybe_unused]] void* m_handle = nullptr;  // the process handle on Windows (unused on POSIX)
    bool m_ended = false;
    int m_result = -1;
};

// An id that a process of this test program had, now ended.
long GoneProcessId();

}  // namespace zntest

#define ZN_TEST_CHILD(name)                                                                \
    static int name##_child(const ::zntest::ChildArgs& args);                             \
    [[maybe_unused]] static const bool name##_registered = ::zntest::RegisterChild(#name, name##_child); \
    static int name##_child([[maybe_unused]] const ::zntest::ChildArgs& args)
