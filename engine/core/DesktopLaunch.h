// What differs between the platforms when ZnShell hands an address to the
// desktop. Per platform: xdg/ (xdg-open, xdg-email) and win32/
// (ShellExecuteW). Internal to the core library.
#pragma once

#include <string>

// Opens `argument` (a "scheme:..." address or a path on disk, never starting
// with "-") with the user's preferred program. True when a program took it;
// false, with the reason in `why` (one line), when none could (none is set or
// installed). Waits only as long as it takes to know that (a few seconds at
// most), never until the page or document is closed.
bool LaunchOpen(const std::string& argument, std::string& why);
// Hands the "mailto:" address to the user's mail program, as LaunchOpen does.
bool LaunchMail(const std::string& mailto, std::string& why);
// The absolute path of the existing file or folder `path`; empty when there is
// none.
std::string AbsoluteExistingPath(const std::string& path);
// Appends `line` to the file at `path` (created when missing); false when it
// cannot be written.
bool AppendToFile(const char* path, const std::string& line);
