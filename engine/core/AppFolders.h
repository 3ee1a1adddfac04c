// What differs between the platforms in ZnWinApp's folders and marker files.
// Per platform: posix/ and win32/AppFolders.cpp. Paths are UTF-8 text.
// Internal to the core library.
#pragma once

#include <string>

// The folder of the running program, ending with a separator; "./" when it
// cannot be told.
std::string ExecutableFolder();
// The folder under which per-user data folders of games go: $XDG_DATA_HOME
// (absolute), else ~/.local/share on Linux; %APPDATA% on Windows. No
// separator at the end.
std::string UserDataHome();
// The environment variable `name` as UTF-8 (on Windows from the wide
// environment: the narrow one holds the ANSI code page); empty when unset.
std::string EnvironmentText(const char* name);
// `name` as one plain component of a path that this platform's file system
// takes (SafeFileName.h, with this platform's rules).
std::string PlainFileName(const std::string& name);
// Creates `folder` and its missing parents (private to the user where the
// platform has such rights).
void MakeFolders(const std::string& folder);
// True when `path` names an existing file or folder (not resolved).
bool PathExists(const std::string& path);
// Creates an empty file at `path` if there is none; true when it exists then.
bool TouchFile(const std::string& path);
// Removes the file at `path`; true when it is gone (also when it never was).
bool RemoveFileIfThere(const std::string& path);
// Ends the process at once with `code`, without running destructors.
[[noreturn]] void ExitNow(int code);
