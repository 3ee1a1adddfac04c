// The settings registry on Windows: the real one (advapi32), with the
// functions, codes and key layout the stand-in's header gives on Linux.
#pragma once

#include "platform/win32/WinTypes.h"

typedef DWORD REGSAM;
typedef HKEY* PHKEY;

#ifndef _WINDOWS_  // <windows.h> not included: the codes as it defines them

#define HKEY_CURRENT_USER ((HKEY)(std::uintptr_t)((LONG)0x80000001))

#define REG_NONE (0ul)
#define REG_SZ (1ul)
#define REG_BINARY (3ul)
#define REG_DWORD (4ul)

#define KEY_QUERY_VALUE (0x0001)
#define KEY_SET_VALUE (0x0002)
#define KEY_CREATE_SUB_KEY (0x0004)
#define KEY_ENUMERATE_SUB_KEYS (0x0008)
#define KEY_READ (0x20019)
#define KEY_WRITE (0x20006)
#define KEY_ALL_ACCESS (0xF003F)

#define REG_OPTION_NON_VOLATILE (0x00000000L)
#define REG_CREATED_NEW_KEY (0x00000001L)
#define REG_OPENED_EXISTING_KEY (0x00000002L)

ZNWIN32_API LONG WINAPI RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                                        REGSAM access, const SECURITY_ATTRIBUTES* security, PHKEY result,
                                        LPDWORD disposition);
ZNWIN32_API LONG WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
ZNWIN32_API LONG WINAPI RegCloseKey(HKEY key);
ZNWIN32_API LONG WINAPI RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                                       DWORD size);
ZNWIN32_API LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                         LPDWORD size);
ZNWIN32_API LONG WINAPI RegDeleteValueA(HKEY key, LPCSTR name);
ZNWIN32_API LONG WINAPI RegDeleteKeyA(HKEY key, LPCSTR subKey);
ZNWIN32_API LONG WINAPI RegDeleteTreeA(HKEY key, LPCSTR subKey);

#endif  // _WINDOWS_
