// In the browser the program is one WebAssembly module: the libraries are
// linked into it, so every piece of code lies in the program.
#include "platform/dialogs/ModuleIdentity.h"

bool ModuleIsProgram(const void*) { return true; }

std::string ModuleFileName(const void*) { return "program"; }
