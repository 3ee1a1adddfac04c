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

}  // namespace zntest
