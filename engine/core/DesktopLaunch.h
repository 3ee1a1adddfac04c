// What differs between the platforms when ZnShell hands an address to the
// desktop. Per platform: posix/ (xdg-open, xdg-email) and windows/
// (ShellExecuteW). Internal to the core library.
#pragma once

#include <string>

// Opens `argument` (a "scheme:..." address or a path on disk, never starting
// with "-") with the user's preferred program, without waiting for it. True
// when the program was started.
bool LaunchOpen(const std::string& argument);
// Hands the "mailto:" address to the user's mail program, without waiting.
bool LaunchMail(const std::string& mailto);
// The absolute path of the existing file or folder `path`; empty when there is
// none.
std::string AbsoluteExistingPath(const std::string& path);
// Appends `line` to the file at `path` (created when missing); false when it
// cannot be written.
bool AppendToFile(const char* path, const std::string& line);
