// The settings registry on Windows: the real one, with the codes and key
// layout the stand-in's header gives on Linux.
//
// The library's texts are UTF-8 on Windows too; the platform's A functions
// would take them in the ANSI code page. So the A names lead to this
// library's own functions (znwin32), which take UTF-8 key names, value names
// and texts and call the W functions underneath: a player "Zoë" is stored as
// "Zoë", as the system's own tools show it. A text value comes back byte for
// byte whatever its bytes: those that are no UTF-8 are kept as lone
// surrogates (WideText.h, WideFromBytes). A name's bytes that are no UTF-8
// are taken as Windows-1252, as the single-byte functions wrote them.
#pragma once

#include <string>
#include <vector>

#include "platform/system/win32/WinTypes.h"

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

ZNWIN32_API LONG WINAPI RegCloseKey(HKEY key);

#define RegCreateKeyExA ZnRegCreateKeyExUtf8
#define RegOpenKeyExA ZnRegOpenKeyExUtf8
#define RegSetValueExA ZnRegSetValueExUtf8
#define RegQueryValueExA ZnRegQueryValueExUtf8
#define RegDeleteValueA ZnRegDeleteValueUtf8
#define RegDeleteKeyA ZnRegDeleteKeyUtf8
#define RegDeleteTreeA ZnRegDeleteTreeUtf8

#endif  // _WINDOWS_

// As the platform's functions of the same name with A, texts in UTF-8. Text
// values (REG_SZ) are stored up to their first NUL, with one NUL after it,
// and read back with their size in UTF-8 bytes.
LONG ZnRegCreateKeyExUtf8(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                          const SECURITY_ATTRIBUTES* security, PHKEY result, LPDWORD disposition);
LONG ZnRegOpenKeyExUtf8(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG ZnRegSetValueExUtf8(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG ZnRegQueryValueExUtf8(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LONG ZnRegDeleteValueUtf8(HKEY key, LPCSTR name);
LONG ZnRegDeleteKeyUtf8(HKEY key, LPCSTR subKey);
LONG ZnRegDeleteTreeUtf8(HKEY key, LPCSTR subKey);

// One value for ZnRegSetValuesTogether, given as RegSetValueExA takes it.
struct ZnRegValue {
    LPCSTR name;
    DWORD type;
    const BYTE* data;
    DWORD size;
};

// Stores `count` values of `key` as one change. The real registry writes one
// value at a time, so the values first go, all in one value, into a note
// beside them (the subkey "ZnPendingValues"), then into their places, and
// the note is removed. A process killed in between leaves the note, and the
// next opening of the key (RegCreateKeyExA, RegOpenKeyExA, with any access:
// one for reading only finishes it through a handle of its own that may
// write, when the user may) finishes the change: after a crash or a kill the
// registry holds all of the values or none of them. A reader of single
// values may see some of them new while the change is under way;
// ZnRegQueryValuesTogether sees them all old or all new. A value of another type than REG_SZ, REG_DWORD
// (4 bytes) or REG_BINARY is refused, and then none is stored.
LONG ZnRegSetValuesTogether(HKEY key, const ZnRegValue* values, DWORD count);

// One value for ZnRegQueryValuesTogether: its name in, what was read out.
struct ZnRegRead {
    std::string name;
    LONG status = ERROR_FILE_NOT_FOUND;  // as RegQueryValueExA answers it
    DWORD type = REG_NONE;
    std::string data;  // the value's bytes (text: UTF-8 with its NUL)
};

// Reads the named values of `key` at one moment: values stored together are
// seen all old or all new. While a change is under way its note gives the
// new values; otherwise the values are read until two readings with no
// change between them agree. Each entry gets the status RegQueryValueExA
// would give it; the call fails only when `key` cannot be read.
LONG ZnRegQueryValuesTogether(HKEY key, std::vector<ZnRegRead>& values);

// False while the user's registry cannot keep changes: the user's part of it
// cannot be opened for writing.
bool ZnRegIsWritable();
