#include <windows.h>

#include <cstdlib>
#include <string>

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

std::string ProgramPath()
{
    wchar_t path[MAX_PATH * 4];
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    if (n == 0 || n >= MAX_PATH * 4)
        return std::string();
    std::string utf8(n * 3, '\0');
    utf8.resize(static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(n), utf8.data(),
                                                          static_cast<int>(utf8.size()), nullptr, nullptr)));
    return utf8;
}

const char* DataHomeVariable() { return "APPDATA"; }

}  // namespace zntest
