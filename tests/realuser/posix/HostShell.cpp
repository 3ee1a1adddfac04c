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

// FLTK's windows take the focus when clicked.
void ReadyForInput(const std::string&) {}

std::string ThisProcessWindows() { return "--pid " + std::to_string(::getpid()); }
