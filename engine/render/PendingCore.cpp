/*
 * Prints the target to stderr and returns false, opening nothing.
 */
#include "engine/render/PendingCore.h"

#include <cstdio>

__attribute__((weak)) bool OpenWithDesktop(const char* target)
{
    std::fprintf(stderr, "cannot open %s yet\n", target);
    return false;
}
