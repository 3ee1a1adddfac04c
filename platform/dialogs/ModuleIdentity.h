// Which module (the program or one of its shared libraries) a piece of code
// lies in. Per platform: dlfcn/ and win32/ModuleIdentity.cpp.
#pragma once

#include <string>

// True when `code` (the address of a function) lies in the program itself.
bool ModuleIsProgram(const void* code);
// The file name (without its folder) of the module `code` lies in;
// "module" when it cannot be told.
std::string ModuleFileName(const void* code);
