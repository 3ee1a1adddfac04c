// The test display's tools (xdotool, import) are programs of the machine the
// tests run on; a test program reaches them through that machine's shell.
// One body per platform: popen on Linux; under Wine, /bin/sh started by its
// Unix path with the command in a script file and the output in another.
#pragma once

#include <string>

// Runs `command` with /bin/sh and returns what it printed on its standard
// output, without trailing blanks and line ends; empty when it could not run
// or did not end within 30 s.
std::string RunOnHost(const std::string& command);

// What the platform's windows need before real input reaches them. On a
// display without a window manager a click does not move X's focus (and a
// window that went while it had the focus may leave it nowhere), so the
// window `id` is given the focus (and the call waits until it has it).
void ReadyForInput(const std::string& id);

// The xdotool search options that find this process's windows: its id on
// Linux; under Wine, whose windows carry the id of a process of Wine's own,
// the window class Wine names after the program ("--classname 'x.exe'").
std::string ThisProcessWindows();
