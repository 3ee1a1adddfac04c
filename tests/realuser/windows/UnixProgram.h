// Under Wine: a program of the machine running Wine (xdotool, /bin/sh).
#pragma once

#include <string>

// Starts a program by its Unix path with its arguments (Windows quoting),
// without waiting; false when it cannot be started. Wine gives no process
// handle to wait on: a caller that needs the end has the program say so.
bool StartUnixProgram(const std::string& commandLine);
