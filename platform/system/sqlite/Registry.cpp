/*
 * Turns the platform's registry calls into path-based calls on registry_db, which does the
 * storage. Creating or opening a key joins the parent's path with the subkey and hands out a
 * handle that records the joined path and the requested rights. Later calls resolve the handle
 * back to that record and pass its path on, so a handle holds no database resource. The table of
 * open handles is the state the calls share. Value functions check the handle, then the rights,
 * then any arguments before they reach storage.
 */
#include "platform/system/sqlite/Registry.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/system/posix/HandleTable.h"
#include "platform/system/sqlite/RegistryDatabase.h"

// An open key: its path below HKEY_CURRENT_USER and the rights it was opened
// with. Immutable once made, so any thread may use it.
struct HKEY__ {
    // Empty for the root key; otherwise the parts are joined by single backslashes with none at
    // either end.
    std::string path;
    REGSAM access = 0;
};

namespace {

// Never destroyed: keys held by static objects are closed while the program
// ends, after the statics of this library may have gone.
HandleTable<HKEY__>& OpenKeys()
{
    static auto* keys = new HandleTable<HKEY__>;
    return *keys;
}

// The key behind a handle; null for a handle that is not open.
std::shared_ptr<const HKEY__> Resolve(HKEY key)
{
    // The root's handle is a fixed number that is never in the table, so its record is made here
    // once, with an empty path and full rights.
    static const auto* root = new std::shared_ptr<const HKEY__>(
        std::make_shared<const HKEY__>(HKEY__{std::string(), KEY_ALL_ACCESS}));
    if (key == HKEY_CURRENT_USER)
        return *root;
    // The shared pointer keeps the record alive for the whole call, even if another thread closes
    // the handle meanwhile.
    return key ? OpenKeys().Find(key) : nullptr;
}

// `parent`\`subKey`, with empty parts ("a\\b", a leading or trailing "\")
// left out.
std::string JoinPath(const std::string& parent, LPCSTR subKey)
{
    std::string path = parent;
    const char* part = subKey ? subKey : "";
    // With parent "Software", the subkey "\a\\b\" gives "Software\a\b". A null or empty subkey
    // returns the parent unchanged, which callers test for to learn that the key itself is meant.
    while (*part) {
        const char* end = std::strchr(part, '\\');
        const size_t length = end ? static_cast<size_t>(end - part) : std::strlen(part);
        if (length > 0) {
            if (!path.empty())
                path += '\\';
            path.append(part, length);
        }
        part += length;
        if (*part == '\\')
            ++part;
    }
    return path;
}

// The record is filled before Add, because other threads can find it as soon as it is in the
// table.
HKEY NewHandle(std::string path, REGSAM access)
{
    auto key = std::make_unique<HKEY__>();
    key->path = std::move(path);
    key->access = access;
    return OpenKeys().Add(std::move(key));
}

std::string ValueName(LPCSTR name) { return name ? std::string(name) : std::string(); }

}  // namespace

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, const SECURITY_ATTRIBUTES*,
                     PHKEY result, LPDWORD disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const auto parent = Resolve(key);
    if (!parent)
        return ERROR_INVALID_HANDLE;
    std::string path = JoinPath(parent->path, subKey);
    bool created = false;
    // An unchanged path means the key itself is being reopened, so storage is not asked and the
    // disposition reports an existing key.
    if (path != parent->path) {
        LONG status;
        if (parent->access & KEY_CREATE_SUB_KEY) {
            status = registry_db::CreateKey(path, created);
        } else {
            // Without the right to create below it, only an existing key opens.
            bool exists = false;
            status = registry_db::KeyExists(path, exists);
            if (status == ERROR_SUCCESS && !exists)
                status = ERROR_ACCESS_DENIED;
        }
        if (status != ERROR_SUCCESS)
            return status;
    }
    *result = NewHandle(std::move(path), access);
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const auto parent = Resolve(key);
    if (!parent)
        return ERROR_INVALID_HANDLE;
    std::string path = JoinPath(parent->path, subKey);
    // Starts true so that reopening the key itself, which skips the lookup, passes the check
    // below.
    bool exists = true;
    if (path != parent->path && registry_db::KeyExists(path, exists) != ERROR_SUCCESS)
        return ERROR_FILE_NOT_FOUND;  // an unusable registry has no keys
    if (!exists)
        return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(std::move(path), access);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    if (key == HKEY_CURRENT_USER)
        return ERROR_SUCCESS;
    // Remove returns false for a handle already closed, so a second close reports
    // ERROR_INVALID_HANDLE.
    return key && OpenKeys().Remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    // A single value goes through the batch function as a batch of one, so both share the same
    // checks and transaction.
    const ZnRegValue value{name, type, data, size};
    return ZnRegSetValuesTogether(key, &value, 1);
}

LONG ZnRegSetValuesTogether(HKEY key, const ZnRegValue* values, DWORD count)
{
    const auto k = Resolve(key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    if (!(k->access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    if (!values && count > 0)
        return ERROR_INVALID_PARAMETER;
    // Every value is checked and converted before storage is called, so a bad one late in the list
    // leaves the earlier ones unwritten too.
    std::vector<registry_db::Value> stored;
    stored.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        const ZnRegValue& v = values[i];
        if ((!v.data && v.size > 0) || (v.type == REG_DWORD && v.size != sizeof(DWORD)))
            return ERROR_INVALID_PARAMETER;
        // Null data is allowed with size 0; the empty literal gives the string constructor a valid
        // pointer in that case.
        std::string bytes(reinterpret_cast<const char*>(v.data ? v.data : reinterpret_cast<const BYTE*>("")), v.size);
        if (v.type == REG_SZ) {
            // The bytes "ab\0cd" with size 5 are stored as "ab" and one NUL, 3 bytes; "ab" with
            // size 2 gives the same.
            bytes.resize(std::strlen(bytes.c_str()));  // up to the first NUL ...
            bytes += '\0';                               // ... and always one
        }
        stored.push_back({ValueName(v.name), v.type, std::move(bytes)});
    }
    return registry_db::SetValues(k->path, stored);
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    const auto k = Resolve(key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    if (!(k->access & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    DWORD storedType = REG_NONE;
    std::string bytes;
    const LONG status = registry_db::QueryValue(k->path, ValueName(name), storedType, bytes);
    if (status != ERROR_SUCCESS)
        return status;
    // Set before the size checks, so the caller learns the type even when the buffer is too small.
    if (type)
        *type = storedType;
    if (!size)
        return ERROR_SUCCESS;
    const DWORD needed = static_cast<DWORD>(bytes.size());
    // The buffer size must be read before the next line overwrites it. With room for 4 bytes and a
    // 6-byte value, *size becomes 6 and ERROR_MORE_DATA is returned.
    const DWORD room = *size;
    *size = needed;
    if (!data)
        return ERROR_SUCCESS;
    if (room < needed)
        return ERROR_MORE_DATA;
    std::memcpy(data, bytes.data(), needed);
    return ERROR_SUCCESS;
}

LONG ZnRegQueryValuesTogether(HKEY key, std::vector<ZnRegRead>& values)
{
    const auto k = Resolve(key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    if (!(k->access & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    // Entries of both lists correspond by index, and results are copied back the same way.
    std::vector<registry_db::Found> found(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        found[i].name = values[i].name;
    const LONG status = registry_db::QueryValues(k->path, found);
    for (size_t i = 0; i < values.size(); ++i) {
        values[i].status = found[i].status;
        // A value that was not read reports REG_NONE, whatever type the entry held before the
        // call.
        values[i].type = found[i].status == ERROR_SUCCESS ? found[i].type : REG_NONE;
        values[i].data = std::move(found[i].data);
    }
    return status;
}

LONG RegDeleteValueA(HKEY key, LPCSTR name)
{
    const auto k = Resolve(key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    if (!(k->access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    return registry_db::DeleteValue(k->path, ValueName(name));
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey)
{
    const auto parent = Resolve(key);
    if (!parent)
        return ERROR_INVALID_HANDLE;
    const std::string path = JoinPath(parent->path, subKey);
    if (path == parent->path)
        return ERROR_INVALID_PARAMETER;  // names no subkey
    return registry_db::DeleteKey(path);
}

LONG RegDeleteTreeA(HKEY key, LPCSTR subKey)
{
    const auto parent = Resolve(key);
    if (!parent)
        return ERROR_INVALID_HANDLE;
    const std::string path = JoinPath(parent->path, subKey);
    if (path == parent->path && !(parent->access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;  // emptying a key deletes its values
    // The second argument is true when the key itself is being emptied, which keeps its own row.
    return registry_db::DeleteTree(path, path == parent->path);
}

bool ZnRegIsWritable() { return registry_db::IsWritable(); }
