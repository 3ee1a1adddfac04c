/*
 * Answers the process and environment queries through POSIX calls and /proc.
 */
#include "tests/support/Environment.h"

#include <cstdlib>
#include <unistd.h>

namespace zntest {

long CurrentProcessId() { return static_cast<long>(::getpid()); }

void SetEnvironment(const char* name, const char* value)
{
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

std::string ProgramPath()
{
    char path[4096];
    // readlink adds no terminating zero, so the text is built from the returned length; a failure
    // gives an empty text.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

const char* DataHomeVariable() { return "XDG_DATA_HOME"; }

}  // namespace zntest
