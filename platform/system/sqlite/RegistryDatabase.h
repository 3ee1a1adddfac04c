// The registry's storage: keys and values in the user's SQLite registry file,
// through one connection per thread. Internal to libznwin32; Registry.cpp
// speaks the platform's functions on top of it.
//
// A key is named by its path below HKEY_CURRENT_USER, parts joined by "\";
// "" is HKEY_CURRENT_USER itself, which always exists. Every operation returns
// ERROR_SUCCESS or the platform's result code; storage that cannot be used
// gives ERROR_REGISTRY_IO_FAILED.
#pragma once

#include <string>
#include <vector>

#include "platform/system/WinTypes.h"

namespace registry_db {

LONG KeyExists(const std::string& path, bool& exists);
// Creates `path` and every missing key above it; `created` tells whether
// `path` itself was new.
LONG CreateKey(const std::string& path, bool& created);
// ERROR_ACCESS_DENIED when the key has subkeys or is the root.
LONG DeleteKey(const std::string& path);

// Deletes every key below `path` with its values, and the values of `path`
// itself; `path` is deleted too unless `keepKey`. ERROR_FILE_NOT_FOUND when
// `path` does not exist.
LONG DeleteTree(const std::string& path, bool keepKey);

// One value to store: its name, type and bytes as they are kept.
struct Value {
    std::string name;
    DWORD type = 0;
    std::string data;
};

// Stores the values of `path` in one transaction, in the order given: all of
// them or, after any failure or a crash, none. ERROR_KEY_DELETED when the key
// does not exist (any more).
LONG SetValues(const std::string& path, const std::vector<Value>& values);
// ERROR_FILE_NOT_FOUND when the value (or its key) does not exist.
LONG QueryValue(const std::string& path, const std::string& name, DWORD& type, std::string& data);
// One value to read for QueryValues: its name in, what was found out.
struct Found {
    std::string name;
    LONG status = ERROR_FILE_NOT_FOUND;
    DWORD type = 0;
    std::string data;
};
// Reads the values of `path` in one read transaction: what one commit of
// another writer stored is seen whole or not at all.
LONG QueryValues(const std::string& path, std::vector<Found>& values);
LONG DeleteValue(const std::string& path, const std::string& name);

// False while the file can only be read (or not at all), or after a write
// that failed, until one succeeds.
bool IsWritable();

}  // namespace registry_db
