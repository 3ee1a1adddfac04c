// Core-library operations the kernel uses whose headers have not landed yet.
// Weak stand-ins (PendingCore.cpp) until the core library defines them; this
// file goes away then.
#pragma once

#include <string>

bool IsRelativePath(const char* path);
// The path as it exists on disk (separators, letter case).
std::string PendingResolvePath(const char* path);
bool OpenWithDesktop(const char* target);
