#include "tests/realuser/HostShell.h"

#include <unistd.h>

#include <cstdio>

std::string RunOnHost(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p))
            out += buffer;
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// The window is given the keyboard focus (and the call waits until it has
// it): a click does not move X's focus, and the focus may be nowhere, left
// so by a window that went while it had it (the test display is not reset
// between tests).
void ReadyForInput(const std::string& id)
{
    RunOnHost("timeout 10 xdotool windowfocus --sync " + id + " >/dev/null 2>&1");
}

std::string ThisProcessWindows() { return "--pid " + std::to_string(::getpid()); }
