#include <windows.h>

#include <cstdlib>

#include "tests/support/Environment.h"
#include "tests/support/windows/WideText.h"

namespace zntest {

long CurrentProcessId() { return static_cast<long>(::GetCurrentProcessId()); }

void SetEnvironment(const char* name, const char* value)
{
    // The C runtime's copy (getenv, _wgetenv) and the system's (child
    // processes) both change; an empty value removes the variable there.
    ::_wputenv_s(Wide(name).c_str(), value ? Wide(value).c_str() : L"");
}

}  // namespace zntest
