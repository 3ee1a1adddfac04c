#include "engine/render/PendingCore.h"

#include <cstdio>

#define ZN_WEAK __attribute__((weak))

ZN_WEAK bool IsRelativePath(const char* path)
{
    if (!path || !*path)
        return true;
    if (path[0] == '/' || path[0] == '\\')
        return false;
    return !(path[1] == ':' && (path[2] == '\\' || path[2] == '/'));
}

ZN_WEAK std::string PendingResolvePath(const char* path)
{
    std::string p = path ? path : "";
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}

ZN_WEAK bool OpenWithDesktop(const char* target)
{
    std::fprintf(stderr, "cannot open %s yet\n", target);
    return false;
}
