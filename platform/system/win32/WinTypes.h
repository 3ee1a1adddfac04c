// The Win32 base types, handles and records, on Windows: the same names as in
// the stand-in's header, spelt exactly as the platform's SDK spells them, and
// the real system time. This header does not include <windows.h>: the dialog
// framework brings its own window layer (HWND, messages), which the SDK's
// window-manager headers would clash with. A source file that needs more of
// the SDK includes <windows.h> before any header of ours; then the records
// and codes below are the SDK's own.
//
// On Windows this folder comes before the source tree in the include path, so
// "platform/system/win32/WinTypes.h" (and Registry.h, FileMapping.h) name these
// headers, and the library calls the real registry, file mapping and system time.
#pragma once

#include <cstddef>
#include <cstdint>

// The real functions come from the system's DLLs.
#define ZNWIN32_API extern "C" __declspec(dllimport)
#ifndef WINAPI
#define WINAPI __stdcall
#endif

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef unsigned long DWORD;
typedef unsigned int UINT;
typedef long LONG;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef unsigned long long WPARAM;
typedef long long LPARAM;
typedef long long LRESULT;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef unsigned long long SIZE_T;
typedef void* HANDLE;

#ifndef INFINITE
#define INFINITE 0xFFFFFFFF
#endif

// A registry key handle.
struct HKEY__;
typedef HKEY__* HKEY;

#ifndef _WINDOWS_  // <windows.h> not included: the records and codes as it defines them

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength = sizeof(_SECURITY_ATTRIBUTES);
    LPVOID lpSecurityDescriptor = nullptr;
    BOOL bInheritHandle = 0;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_MORE_DATA 234L
#define ERROR_REGISTRY_IO_FAILED 1016L
#define ERROR_KEY_DELETED 1018L

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// The platform's system-time record (always UTC where this code fills it).
typedef struct _SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
} SYSTEMTIME;

typedef struct tagRECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
} RECT;

typedef struct tagPOINT {
    LONG x = 0;
    LONG y = 0;
} POINT;

// Fills `st` with the current time in UTC.
ZNWIN32_API void WINAPI GetSystemTime(SYSTEMTIME* st);

#endif  // _WINDOWS_

typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
typedef POINT* LPPOINT;
