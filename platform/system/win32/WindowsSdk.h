// The platform's SDK as every Windows source of the library includes it,
// first, before any header of ours: the one place for its settings.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN  // without the SDK's rarely used parts (the old winsock, ...)
#endif
#ifndef NOMINMAX
#define NOMINMAX  // std::min and std::max, not the SDK's macros
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601  // Windows 7 and later
#endif
#ifndef WINVER
#define WINVER _WIN32_WINNT
#endif
#ifndef _WINDOWS_
#include <winsock2.h>  // before <windows.h>, which would bring the old winsock
#endif
#include <windows.h>
