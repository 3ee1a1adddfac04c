// The Win32 base types, handles and records that the library and its stand-ins
// speak in. Sizes are the ones of the 32-bit platform the games were written for.
#pragma once

#include <cstddef>
#include <cstdint>

// Marks what this library exports; everything else stays hidden.
#define ZNWIN32_API __attribute__((visibility("default")))

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using LPCSTR = const char*;
using LPSTR = char*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPVOID = void*;
using LPCVOID = const void*;
using SIZE_T = std::size_t;

// A kernel object handle (files and file mappings, see FileMapping.h).
using HANDLE = void*;

// Waits that take a time-out in milliseconds take this for "no limit".
#define INFINITE 0xFFFFFFFFu

// Security descriptors are not modelled; callers pass null.
struct SECURITY_ATTRIBUTES {
    DWORD nLength = sizeof(SECURITY_ATTRIBUTES);
    LPVOID lpSecurityDescriptor = nullptr;
    BOOL bInheritHandle = 0;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Result codes of the registry and file functions (the platform's values).
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_MORE_DATA 234L
#define ERROR_KEY_DELETED 1018L
#define ERROR_REGISTRY_IO_FAILED 1016L

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// A registry key handle (see platform/win32/Registry.h).
struct HKEY__;
using HKEY = HKEY__*;

// The platform's system-time record (always UTC where this code fills it).
struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

// Fills `st` with the current time in UTC.
ZNWIN32_API void GetSystemTime(SYSTEMTIME* st);
