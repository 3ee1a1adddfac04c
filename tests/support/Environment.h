// What a test asks of its process, the same on every platform: its id, its
// environment variables, a folder of its own.
#pragma once

#include <string>

namespace zntest {

// The id of this process, as the library's ProcessIsRunning takes it.
long CurrentProcessId();

// Sets the environment variable `name` for this process and the processes
// it starts; a null `value` removes it.
void SetEnvironment(const char* name, const char* value);

// Makes a new, empty folder named `prefix`-<something unique> below the build
// folder (ZN_BINARY_DIR) or else the system's temporary folder, and returns it
// with a final "/"; an empty text when it could not be made.
std::string MakeFreshFolder(const std::string& prefix);

}  // namespace zntest
