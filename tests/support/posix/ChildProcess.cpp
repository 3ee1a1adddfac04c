/*
 * Runs a child part in a fork, so the body starts with a copy of the test's memory; the parent
 * keeps the process id for Kill and Wait.
 */
#include "tests/support/ChildProcess.h"

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace zntest {

ChildProcess::ChildProcess(const std::string& name, const ChildArgs& args)
{
    const ChildBody body = FindChild(name);
    if (!body)
        return;
    const pid_t pid = ::fork();
    // _exit skips the exit handlers and stdio flushing inherited from the test program, which
    // would otherwise run twice.
    if (pid == 0)
        ::_exit(body(args));
    m_id = pid > 0 ? pid : 0;
}

ChildProcess::~ChildProcess()
{
    if (Started() && !m_ended) {
        Kill();
        Wait();
    }
}

void ChildProcess::Kill()
{
    if (Started() && !m_ended)
        ::kill(static_cast<pid_t>(m_id), SIGKILL);
}

int ChildProcess::Wait()
{
    if (!Started() || m_ended)
        return m_result;
    int status = 0;
    if (::waitpid(static_cast<pid_t>(m_id), &status, 0) == static_cast<pid_t>(m_id) && WIFEXITED(status))
        m_result = WEXITSTATUS(status);
    // Set even if waitpid failed, so a later Kill cannot signal a reused id.
    m_ended = true;
    return m_result;
}

}  // namespace zntest
