/*
 * Stores and reads 32-bit numbers and texts as named values under a registry key. ZnReg opens its
 * key for writing, creating it when missing, and closes it again; ZnConstReg only reads and
 * creates nothing. Both read through ReadDword and ReadText, which refuse a value of another type.
 * The Put functions and PutTogether pass their outcome through Kept, which sets one flag shared by
 * all ZnReg objects, so StoreWritable reports on the last write made through any of them.
 */
#include "engine/core/ZnReg.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "engine/core/SavedFiles.h"
#include "platform/system/Registry.h"

namespace {

bool ReadDword(HKEY key, const char* name, DWORD& value)
{
    if (!key)
        return false;
    DWORD type = REG_NONE;
    DWORD read = 0;
    DWORD size = sizeof(read);
    // Reads into a local so that a failure leaves `value` as it was. The size check also refuses a
    // REG_DWORD value stored with fewer than four bytes.
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&read), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(read))
        return false;
    value = read;
    return true;
}

bool ReadText(HKEY key, const char* name, ZnString& value)
{
    if (!key)
        return false;
    // Another thread may change the value between the size query and the
    // read: ask again until the buffer fits.
    for (int attempt = 0; attempt < 8; ++attempt) {
        DWORD type = REG_NONE;
        DWORD size = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
            return false;
        // The extra byte is not offered to the query below, so it stays zero and ends a text
        // stored without its terminator.
        std::vector<BYTE> buffer(size + 1, 0);
        const LONG status = RegQueryValueExA(key, name, nullptr, &type, buffer.data(), &size);
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS || type != REG_SZ)
            return false;
        const char* text = reinterpret_cast<const char*>(buffer.data());
        // Stops at the first NUL or at `size`: "abc" gives length 3 whether it was stored as 3 or
        // 4 bytes.
        value = ZnString(text, static_cast<int>(strnlen(text, size)));
        return true;
    }
    return false;
}

// The last Put or PutTogether failed (StoreWritable).
std::atomic<bool> g_lastPutFailed{false};

// Callers pass false when no key is open too, so a Put on a closed object also counts as a failed
// write until a later one succeeds.
bool Kept(bool stored)
{
    g_lastPutFailed = !stored;
    if (stored)
        KeepSavedFiles();
    return stored;
}

}  // namespace

ZnReg::ZnReg() = default;

ZnReg::ZnReg(HKEY parent, const char* subkey)
{
    Open(parent, subkey);
}

ZnReg::ZnReg(const ZnReg& parent, const char* subkey)
{
    Open(parent.Key(), subkey);
}

ZnReg::~ZnReg()
{
    Close();
}

bool ZnReg::Open(HKEY parent, const char* subkey)
{
    // The old key goes first, so a failed Open leaves the object closed. `parent` must therefore
    // not be this object's own key.
    Close();
    if (!parent)
        return false;
    HKEY key = nullptr;
    if (RegCreateKeyExA(parent, subkey ? subkey : "", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    m_key = key;
    return true;
}

void ZnReg::Close()
{
    if (m_key)
        RegCloseKey(m_key);
    m_key = nullptr;
}

bool ZnReg::Put(const char* name, DWORD value)
{
    return Kept(m_key && RegSetValueExA(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                        sizeof(value)) == ERROR_SUCCESS);
}

bool ZnReg::Put(const char* name, const char* text)
{
    const char* t = text ? text : "";
    // The terminator is stored too: "abc" takes 4 bytes, a null text 1.
    return Kept(m_key && RegSetValueExA(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(t),
                                        static_cast<DWORD>(std::strlen(t) + 1)) == ERROR_SUCCESS);
}

bool ZnReg::StoreWritable()
{
    return ZnRegIsWritable() && !g_lastPutFailed;
}

bool ZnReg::PutTogether(std::initializer_list<NamedText> values)
{
    std::vector<ZnRegValue> together;
    together.reserve(values.size());
    for (const NamedText& v : values) {
        const char* t = v.text ? v.text : "";
        // Holds pointers to the caller's texts, not copies; they must last until the call below
        // returns.
        together.push_back({v.name, REG_SZ, reinterpret_cast<const BYTE*>(t), static_cast<DWORD>(std::strlen(t) + 1)});
    }
    return Kept(m_key && ZnRegSetValuesTogether(m_key, together.data(), static_cast<DWORD>(together.size())) ==
                             ERROR_SUCCESS);
}

bool ZnReg::GetTogether(std::initializer_list<TextOut> values) const
{
    std::vector<ZnRegRead> reads;
    reads.reserve(values.size());
    for (const TextOut& v : values) {
        ZnRegRead read;
        read.name = v.name ? v.name : "";
        reads.push_back(std::move(read));
    }
    // `ok` covers the query as a whole. A single missing or non-text value still returns true, and
    // shows only as empty text and a false `found`.
    const bool ok = m_key && ZnRegQueryValuesTogether(m_key, reads) == ERROR_SUCCESS;
    size_t i = 0;
    for (const TextOut& v : values) {
        const ZnRegRead& read = reads[i++];
        const bool found = ok && read.status == ERROR_SUCCESS && read.type == REG_SZ;
        if (v.text)
            *v.text = found ? ZnString(read.data.c_str(), static_cast<int>(strnlen(read.data.c_str(), read.data.size())))
                            : ZnString();
        if (v.found)
            *v.found = found;
    }
    return ok;
}

bool ZnReg::GetPut(const char* name, DWORD& value, DWORD def)
{
    // A value of another type also counts as missing and is replaced by the default. The caller
    // gets the default even when storing it fails.
    if (Get(name, value))
        return true;
    value = def;
    Put(name, def);
    return false;
}

bool ZnReg::GetPut(const char* name, int& value, int def)
{
    DWORD stored = 0;
    // Negative numbers survive the trip through DWORD: -1 is stored as 4294967295 and read back as
    // -1.
    const bool found = GetPut(name, stored, static_cast<DWORD>(def));
    value = static_cast<int>(stored);
    return found;
}

bool ZnReg::GetPut(const char* name, ZnString& value, const char* def)
{
    if (Get(name, value))
        return true;
    value = def ? def : "";
    Put(name, def);
    return false;
}

bool ZnReg::Get(const char* name, DWORD& value) const
{
    return ReadDword(m_key, name, value);
}

bool ZnReg::Get(const char* name, ZnString& value) const
{
    return ReadText(m_key, name, value);
}

bool ZnReg::Delete(const char* name)
{
    // Deleting a value that does not exist returns false, and no outcome here changes what
    // StoreWritable reports.
    if (!m_key || RegDeleteValueA(m_key, name) != ERROR_SUCCESS)
        return false;
    KeepSavedFiles();
    return true;
}

ZnConstReg::ZnConstReg(HKEY key, const char* subkey)
{
    if (!key)
        return;
    if (!subkey || !*subkey) {
        m_key = key;  // borrowed: the caller keeps it open
        return;
    }
    HKEY opened = nullptr;
    if (RegOpenKeyExA(key, subkey, 0, KEY_READ, &opened) == ERROR_SUCCESS) {
        m_key = opened;
        m_owned = true;
    }
}

ZnConstReg::~ZnConstReg()
{
    // A borrowed key is left open for its owner.
    if (m_owned)
        RegCloseKey(m_key);
}

bool ZnConstReg::Get(const char* name, DWORD& value) const
{
    return ReadDword(m_key, name, value);
}

bool ZnConstReg::Get(const char* name, ZnString& value) const
{
    return ReadText(m_key, name, value);
}
