// The settings registry with the platform's functions and result codes.
//
// Keys form a tree below HKEY_CURRENT_USER and are named by paths with "\"
// between their parts ("Software\MyGame\HighScores"); values are named
// entries of a key holding text (REG_SZ), a 32-bit number (REG_DWORD) or
// bytes. Key paths and value names are compared without regard to ASCII
// letter case; the spelling first used is kept.
//
// Everything lives in one SQLite file per user: $ZN_REGISTRY, else
// $XDG_CONFIG_HOME/zngame/registry.db, else ~/.config/zngame/registry.db
// (folders are created). The file is looked up again on every call. Each
// write is one transaction, so a crash leaves the old or the new value; any
// number of threads and processes may use the registry at once, also when
// they start together on a file that does not exist yet.
//
// A file that cannot be written (a read-only file or folder, a full disk) is
// still read; writes then fail (ERROR_REGISTRY_IO_FAILED) and are tried
// again each time. A damaged file (a truncated file, a garbage header or
// damaged pages) is kept under the name "FILE.damaged-YYYYMMDD-HHMM" and a
// new file is started with every key and value that could be read from it.
// A file that cannot be opened at all reads as empty and refuses writes.
// Each of these is said once, in one line on standard error.
#pragma once

#include <string>
#include <vector>

#include "platform/system/WinTypes.h"

using REGSAM = DWORD;
using PHKEY = HKEY*;

// The one predefined root key. Closing it does nothing.
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))

// Value types.
#define REG_NONE 0u
#define REG_SZ 1u
#define REG_BINARY 3u
#define REG_DWORD 4u

// Access rights of an opened key: reading values needs KEY_QUERY_VALUE,
// writing or deleting them KEY_SET_VALUE, creating a subkey below it
// KEY_CREATE_SUB_KEY.
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_OPTION_NON_VOLATILE 0u
// Dispositions reported by RegCreateKeyExA.
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

// Opens `subKey` of `key`, creating it and every missing key on its path.
// `subKey` null or "" opens a new handle to `key` itself. `disposition`
// (may be null) tells whether the key was created. Class, options and
// security are accepted and ignored.
ZNWIN32_API LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                                 REGSAM access, const SECURITY_ATTRIBUTES* security, PHKEY result,
                                 LPDWORD disposition);

// Opens an existing key; ERROR_FILE_NOT_FOUND when it does not exist.
ZNWIN32_API LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);

ZNWIN32_API LONG RegCloseKey(HKEY key);

// Stores value `name` (null or "" is the key's default value). REG_DWORD takes
// exactly 4 bytes. REG_SZ text is stored up to its first NUL, with one NUL
// after it, whether or not `size` counted one.
ZNWIN32_API LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                                DWORD size);

// One value for ZnRegSetValuesTogether, given as RegSetValueExA takes it.
struct ZnRegValue {
    LPCSTR name;
    DWORD type;
    const BYTE* data;
    DWORD size;
};

// This registry's own addition (the platform has no such function): stores
// `count` values of `key` in one commit, in the order given. Any reader, and
// the registry after a crash or a kill at any moment, holds all of them or
// none of them. Each value is taken as RegSetValueExA takes it; when one is
// refused, none is stored.
ZNWIN32_API LONG ZnRegSetValuesTogether(HKEY key, const ZnRegValue* values, DWORD count);

// One value for ZnRegQueryValuesTogether: its name in, what was read out.
struct ZnRegRead {
    std::string name;
    LONG status = ERROR_FILE_NOT_FOUND;  // as RegQueryValueExA answers it
    DWORD type = REG_NONE;
    std::string data;  // the value's bytes (text: with its NUL)
};

// This registry's own addition: reads the named values of `key` at one
// moment, so that values stored together (ZnRegSetValuesTogether) by another
// thread or process are seen all old or all new, never some of each. Each
// entry gets the status RegQueryValueExA would give it; the call itself
// fails only for a bad handle or missing rights.
ZNWIN32_API LONG ZnRegQueryValuesTogether(HKEY key, std::vector<ZnRegRead>& values);

// Reads value `name`. `type` (may be null) receives its type. With `data`
// null, `*size` receives the value's size in bytes (text: with its NUL).
// With `data`, `*size` is the buffer's size on entry and the value's size on
// return; a buffer too small gets ERROR_MORE_DATA and nothing copied.
ZNWIN32_API LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                  LPDWORD size);

ZNWIN32_API LONG RegDeleteValueA(HKEY key, LPCSTR name);

// Deletes `subKey` of `key` with its values. A key that still has subkeys is
// not deleted (ERROR_ACCESS_DENIED). Handles still open on it then fail
// writes with ERROR_KEY_DELETED.
ZNWIN32_API LONG RegDeleteKeyA(HKEY key, LPCSTR subKey);

// Deletes `subKey` of `key` with all its subkeys and values. `subKey` null or
// "" empties `key` itself (its subkeys and values go, the key stays).
ZNWIN32_API LONG RegDeleteTreeA(HKEY key, LPCSTR subKey);

// This registry's own addition: false while the registry cannot keep
// changes: its file can be opened for reading only (a read-only file or
// folder, a full disk) or not at all, or the last write failed (until a write
// succeeds). Reads go on meanwhile with what the file holds.
ZNWIN32_API bool ZnRegIsWritable();

// The registry file the functions use now (see above). Each thread keeps its
// connection to the file open: to start afresh, delete the keys
// (RegDeleteTreeA) rather than the file.
ZNWIN32_API std::string RegistryFilePath();
