// The library's registry functions on Windows: UTF-8 in, the W functions
// underneath, and values stored together through a note (Registry.h).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/win32/WideText.h"
#include "platform/system/win32/Registry.h"

namespace {

// The subkey that holds a change under way.
constexpr wchar_t kPending[] = L"ZnPendingValues";

// Names as text (bytes of an old single-byte name taken as Windows-1252, so
// keys written that way are found); values byte for byte.
std::wstring Wide(const char* text) { return text ? WideFromUtf8(text) : std::wstring(); }

// A value as the W functions store it.
struct WideValue {
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

bool ToWide(const ZnRegValue& v, WideValue& out)
{
    out.name = Wide(v.name);
    out.type = v.type;
    if (v.type == REG_SZ) {
        const char* text = reinterpret_cast<const char*>(v.data);
        const std::wstring wide = text ? WideFromBytes(std::string_view(text, strnlen(text, v.size))) : std::wstring();
        const auto* b = reinterpret_cast<const BYTE*>(wide.c_str());
        out.bytes.assign(b, b + (wide.size() + 1) * sizeof(wchar_t));
        return true;
    }
    if ((v.type == REG_DWORD && v.size == sizeof(DWORD)) || v.type == REG_BINARY) {
        if (v.size && !v.data)
            return false;
        out.bytes.assign(v.data, v.data + v.size);
        return true;
    }
    return false;
}

LONG Store(HKEY key, const WideValue& v)
{
    return ::RegSetValueExW(key, v.name.c_str(), 0, v.type, v.bytes.data(), static_cast<DWORD>(v.bytes.size()));
}

// The note: for each value, its name's length and name (UTF-16), type, size
// and bytes.
void Append(std::vector<BYTE>& note, const void* data, size_t size)
{
    const auto* b = static_cast<const BYTE*>(data);
    note.insert(note.end(), b, b + size);
}

std::vector<BYTE> Note(const std::vector<WideValue>& values)
{
    std::vector<BYTE> note;
    for (const WideValue& v : values) {
        const DWORD nameLength = static_cast<DWORD>(v.name.size());
        const DWORD size = static_cast<DWORD>(v.bytes.size());
        Append(note, &nameLength, sizeof nameLength);
        Append(note, v.name.data(), nameLength * sizeof(wchar_t));
        Append(note, &v.type, sizeof v.type);
        Append(note, &size, sizeof size);
        Append(note, v.bytes.data(), size);
    }
    return note;
}

bool Read(const std::vector<BYTE>& note, size_t& at, void* out, size_t size)
{
    if (note.size() - at < size)
        return false;
    std::memcpy(out, note.data() + at, size);
    at += size;
    return true;
}

bool ParseNote(const std::vector<BYTE>& note, std::vector<WideValue>& values)
{
    for (size_t at = 0; at < note.size();) {
        WideValue v;
        DWORD nameLength = 0, size = 0;
        if (!Read(note, at, &nameLength, sizeof nameLength) || nameLength > 16383)
            return false;
        v.name.resize(nameLength);
        if (!Read(note, at, v.name.data(), nameLength * sizeof(wchar_t)) || !Read(note, at, &v.type, sizeof v.type) ||
            !Read(note, at, &size, sizeof size) || note.size() - at < size)
            return false;
        v.bytes.assign(note.begin() + static_cast<std::ptrdiff_t>(at),
                       note.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
        values.push_back(std::move(v));
    }
    return true;
}

// Who makes a change: beside the note, so that a change still under way is
// left to its writer and only a killed writer's change is finished by others.
constexpr wchar_t kWriter[] = L"Writer";
struct WriterRecord {
    DWORD process;
    DWORD thread;
    FILETIME started;  // the process's start, so that a reused id does not count
};

bool ProcessStart(HANDLE process, FILETIME& started)
{
    FILETIME ended, kernel, user;
    return ::GetProcessTimes(process, &started, &ended, &kernel, &user) != 0;
}

WriterRecord ThisWriter()
{
    WriterRecord w{::GetCurrentProcessId(), ::GetCurrentThreadId(), {}};
    ProcessStart(::GetCurrentProcess(), w.started);
    return w;
}

bool StillRunning(HANDLE handle)
{
    if (!handle)
        return false;
    const bool running = ::WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
    ::CloseHandle(handle);
    return running;
}

// True while the writer named beside the note is still at work.
bool WriterIsRunning(HKEY pending)
{
    WriterRecord w{};
    DWORD type = REG_NONE, size = sizeof w;
    if (::RegQueryValueExW(pending, kWriter, nullptr, &type, reinterpret_cast<BYTE*>(&w), &size) != ERROR_SUCCESS ||
        type != REG_BINARY || size != sizeof w)
        return false;
    if (w.process == ::GetCurrentProcessId()) {
        if (w.thread == ::GetCurrentThreadId())
            return false;  // this thread is here, not in the middle of a change
        return StillRunning(::OpenThread(SYNCHRONIZE, FALSE, w.thread));
    }
    HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, w.process);
    FILETIME started{};
    if (process && (!ProcessStart(process, started) || ::CompareFileTime(&started, &w.started) != 0)) {
        ::CloseHandle(process);  // another process with a reused id
        return false;
    }
    return StillRunning(process);
}

// Finishes a change a killed process left under `key`: stores its values
// again, then removes the note. A change whose writer still runs is its own.
void FinishPendingChange(HKEY key)
{
    HKEY pending = nullptr;
    if (::RegOpenKeyExW(key, kPending, 0, KEY_QUERY_VALUE, &pending) != ERROR_SUCCESS)
        return;
    if (WriterIsRunning(pending)) {
        ::RegCloseKey(pending);
        return;
    }
    DWORD type = REG_NONE, size = 0;
    std::vector<BYTE> note;
    bool read = ::RegQueryValueExW(pending, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
                type == REG_BINARY;
    if (read) {
        note.resize(size);
        read = ::RegQueryValueExW(pending, nullptr, nullptr, &type, note.data(), &size) == ERROR_SUCCESS;
        note.resize(size);
    }
    ::RegCloseKey(pending);
    std::vector<WideValue> values;
    if (read && ParseNote(note, values))
        for (const WideValue& v : values)
            if (Store(key, v) != ERROR_SUCCESS)
                return;  // the note stays for the next try
    ::RegDeleteKeyW(key, kPending);
}

// Finishes a change left under `key`, opened with `access`. A key opened
// for reading only gets a handle of its own that may write, when the user
// may: every opening of a key finishes what a killed writer left.
void FinishPendingChangeOf(HKEY key, REGSAM access)
{
    HKEY pending = nullptr;
    if (::RegOpenKeyExW(key, kPending, 0, KEY_QUERY_VALUE, &pending) != ERROR_SUCCESS)
        return;
    ::RegCloseKey(pending);
    if (access & KEY_SET_VALUE) {
        FinishPendingChange(key);
        return;
    }
    HKEY writable = nullptr;
    if (::RegOpenKeyExW(key, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &writable) != ERROR_SUCCESS)
        return;
    FinishPendingChange(writable);
    ::RegCloseKey(writable);
}

}  // namespace

LONG ZnRegCreateKeyExUtf8(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD options, REGSAM access,
                          const SECURITY_ATTRIBUTES* security, PHKEY result, LPDWORD disposition)
{
    const LONG rc = ::RegCreateKeyExW(key, Wide(subKey).c_str(), 0, nullptr, options, access,
                                      const_cast<SECURITY_ATTRIBUTES*>(security), result, disposition);
    if (rc == ERROR_SUCCESS)
        FinishPendingChangeOf(*result, access);
    return rc;
}

LONG ZnRegOpenKeyExUtf8(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result)
{
    const LONG rc = ::RegOpenKeyExW(key, subKey ? Wide(subKey).c_str() : nullptr, options, access, result);
    if (rc == ERROR_SUCCESS)
        FinishPendingChangeOf(*result, access);
    return rc;
}

LONG ZnRegSetValueExUtf8(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    WideValue v;
    if (!ToWide({name, type, data, size}, v))
        return ERROR_INVALID_PARAMETER;
    return Store(key, v);
}

LONG ZnRegQueryValueExUtf8(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    const std::wstring wideName = Wide(name);
    DWORD storedType = REG_NONE, storedSize = 0;
    LONG rc = ::RegQueryValueExW(key, wideName.c_str(), nullptr, &storedType, nullptr, &storedSize);
    if (rc != ERROR_SUCCESS)
        return rc;
    std::vector<BYTE> bytes(storedSize + sizeof(wchar_t), 0);
    rc = ::RegQueryValueExW(key, wideName.c_str(), nullptr, &storedType, bytes.data(), &storedSize);
    if (rc != ERROR_SUCCESS)
        return rc;  // changed in between: the caller asks again
    bytes.resize(storedSize);
    if (storedType == REG_SZ || storedType == REG_EXPAND_SZ) {
        const auto* text = reinterpret_cast<const wchar_t*>(bytes.data());
        const std::string stored = BytesFromWide(std::wstring_view(text, wcsnlen(text, storedSize / sizeof(wchar_t))));
        bytes.assign(stored.begin(), stored.end());
        bytes.push_back(0);
    }
    if (type)
        *type = storedType;
    if (!size)
        return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    const DWORD room = *size;
    *size = static_cast<DWORD>(bytes.size());
    if (!data)
        return ERROR_SUCCESS;
    if (room < bytes.size())
        return ERROR_MORE_DATA;
    std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

LONG ZnRegDeleteValueUtf8(HKEY key, LPCSTR name) { return ::RegDeleteValueW(key, Wide(name).c_str()); }

LONG ZnRegDeleteKeyUtf8(HKEY key, LPCSTR subKey) { return ::RegDeleteKeyW(key, Wide(subKey).c_str()); }

LONG ZnRegDeleteTreeUtf8(HKEY key, LPCSTR subKey)
{
    return ::RegDeleteTreeW(key, subKey && *subKey ? Wide(subKey).c_str() : nullptr);
}

namespace {

// Holds the session's lock on changes stored together while it lives.
class OneChangeAtATime {
public:
    OneChangeAtATime() : m_mutex(::CreateMutexW(nullptr, FALSE, L"Local\\ZnRegistryValuesTogether"))
    {
        if (m_mutex) {
            const DWORD got = ::WaitForSingleObject(m_mutex, 10000);
            m_owned = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
        }
    }
    ~OneChangeAtATime()
    {
        if (m_owned)
            ::ReleaseMutex(m_mutex);
        if (m_mutex)
            ::CloseHandle(m_mutex);
    }
    OneChangeAtATime(const OneChangeAtATime&) = delete;
    OneChangeAtATime& operator=(const OneChangeAtATime&) = delete;

private:
    HANDLE m_mutex;
    bool m_owned = false;
};

}  // namespace

LONG ZnRegSetValuesTogether(HKEY key, const ZnRegValue* values, DWORD count)
{
    if (count && !values)
        return ERROR_INVALID_PARAMETER;
    std::vector<WideValue> wide(count);
    for (DWORD i = 0; i < count; ++i)
        if (!ToWide(values[i], wide[i]))
            return ERROR_INVALID_PARAMETER;
    if (count <= 1)
        return count ? Store(key, wide[0]) : ERROR_SUCCESS;
    // One change at a time in the user's session: two writers would share
    // the one note. A writer killed while it holds the lock gives it up.
    const OneChangeAtATime lock;
    // The note is one value: it is there whole or not at all.
    HKEY pending = nullptr;
    LONG rc = ::RegCreateKeyExW(key, kPending, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                                &pending, nullptr);
    if (rc != ERROR_SUCCESS)
        return rc;
    const std::vector<BYTE> note = Note(wide);
    const WriterRecord writer = ThisWriter();
    rc = ::RegSetValueExW(pending, kWriter, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&writer), sizeof writer);
    if (rc == ERROR_SUCCESS)
        rc = ::RegSetValueExW(pending, nullptr, 0, REG_BINARY, note.data(), static_cast<DWORD>(note.size()));
    ::RegCloseKey(pending);
    if (rc != ERROR_SUCCESS) {
        ::RegDeleteKeyW(key, kPending);
        return rc;
    }
    for (const WideValue& v : wide)
        if ((rc = Store(key, v)) != ERROR_SUCCESS)
            return rc;  // the note stays: the next opening of the key finishes the change
    ::RegDeleteKeyW(key, kPending);
    return ERROR_SUCCESS;
}

namespace {

// The values of a change under way under `key`, when there is one.
bool ReadPendingChange(HKEY key, std::vector<WideValue>& values)
{
    HKEY pending = nullptr;
    if (::RegOpenKeyExW(key, kPending, 0, KEY_QUERY_VALUE, &pending) != ERROR_SUCCESS)
        return false;
    DWORD type = REG_NONE, size = 0;
    std::vector<BYTE> note;
    bool read = false;
    for (int attempt = 0; attempt < 8 && !read; ++attempt) {
        if (::RegQueryValueExW(pending, nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY)
            break;
        note.resize(size);
        read = ::RegQueryValueExW(pending, nullptr, nullptr, &type, note.data(), &size) == ERROR_SUCCESS;
        note.resize(size);
    }
    ::RegCloseKey(pending);
    values.clear();
    return read && ParseNote(note, values);
}

void ReadEach(HKEY key, std::vector<ZnRegRead>& values)
{
    for (ZnRegRead& v : values) {
        v.data.clear();
        v.type = REG_NONE;
        for (int attempt = 0; attempt < 8; ++attempt) {
            DWORD size = 0;
            v.status = ZnRegQueryValueExUtf8(key, v.name.c_str(), nullptr, &v.type, nullptr, &size);
            if (v.status != ERROR_SUCCESS)
                break;
            v.data.assign(size, '\0');
            v.status = ZnRegQueryValueExUtf8(key, v.name.c_str(), nullptr, &v.type,
                                             reinterpret_cast<BYTE*>(v.data.data()), &size);
            if (v.status != ERROR_MORE_DATA) {
                v.data.resize(v.status == ERROR_SUCCESS ? size : 0);
                break;
            }
        }
        if (v.status != ERROR_SUCCESS)
            v.type = REG_NONE;
    }
}

bool SameReadings(const std::vector<ZnRegRead>& a, const std::vector<ZnRegRead>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].status != b[i].status || a[i].type != b[i].type || a[i].data != b[i].data)
            return false;
    return true;
}

// Takes every value from the note; false when it does not hold them all.
bool FromNote(const std::vector<WideValue>& note, std::vector<ZnRegRead>& values)
{
    std::vector<ZnRegRead> taken = values;
    for (ZnRegRead& v : taken) {
        const std::wstring name = Wide(v.name.c_str());
        const WideValue* found = nullptr;
        for (const WideValue& n : note)
            if (_wcsicmp(n.name.c_str(), name.c_str()) == 0)
                found = &n;  // the last of a name is what stays stored
        if (!found)
            return false;
        v.status = ERROR_SUCCESS;
        v.type = found->type;
        if (found->type == REG_SZ) {
            const auto* text = reinterpret_cast<const wchar_t*>(found->bytes.data());
            v.data = BytesFromWide(std::wstring_view(text, wcsnlen(text, found->bytes.size() / sizeof(wchar_t))));
            v.data.push_back('\0');
        } else {
            v.data.assign(found->bytes.begin(), found->bytes.end());
        }
    }
    values.swap(taken);
    return true;
}

}  // namespace

LONG ZnRegQueryValuesTogether(HKEY key, std::vector<ZnRegRead>& values)
{
    // The real registry reads one value at a time. A change stored together
    // leaves its note from before its first value to after its last, so a
    // reading with no note before the second of two equal readings has no
    // change half done.
    std::vector<ZnRegRead> again = values;
    std::vector<WideValue> note;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (ReadPendingChange(key, note) && FromNote(note, values))
            return ERROR_SUCCESS;
        ReadEach(key, values);
        if (ReadPendingChange(key, note))
            continue;
        ReadEach(key, again);
        if (SameReadings(values, again))
            return ERROR_SUCCESS;
        ::Sleep(0);
    }
    return ERROR_SUCCESS;  // still changing after every try: the last reading
}

bool ZnRegIsWritable()
{
    HKEY software = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_SET_VALUE | KEY_CREATE_SUB_KEY, &software) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(software);
    return true;
}
