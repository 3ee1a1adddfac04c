// ZnReg: an open key of the settings registry, opened (and created when
// missing, with full access) on a subkey of another key, closed when
// destroyed. Reading a missing value with GetPut stores and returns the
// default. A value of the wrong type reads as missing. Registry failures are
// not reported beyond the results below: the game keeps running.
#pragma once

#include <initializer_list>

#include "engine/core/CoreExport.h"
#include "engine/core/ZnString.h"
#include "platform/system/Registry.h"  // HKEY_CURRENT_USER and the rest of the registry
#include "platform/system/WinTypes.h"

class ZNCORE_API ZnReg {
public:
    ZnReg();                                      // holds no key
    ZnReg(HKEY parent, const char* subkey);       // opens or creates parent\subkey
    ZnReg(const ZnReg& parent, const char* subkey);
    virtual ~ZnReg();
    ZnReg(const ZnReg&) = delete;
    ZnReg& operator=(const ZnReg&) = delete;

    // Closes the key held, then opens or creates parent\subkey.
    bool Open(HKEY parent, const char* subkey);
    void Close();
    bool IsOpen() const { return m_key != nullptr; }
    HKEY Key() const { return m_key; }

    bool Put(const char* name, DWORD value);
    bool Put(const char* name, const char* text);
    // A named text for PutTogether.
    struct NamedText {
        const char* name;
        const char* text;
    };
    // Stores the texts in one commit, in the order given: a reader, and the
    // registry after a crash or a kill at any moment, finds all of them or
    // none (the old values). False, with nothing stored, on a failure.
    bool PutTogether(std::initializer_list<NamedText> values);
    // A text to read with GetTogether: `text` receives it, `found` (may be
    // null) whether it was there as a text.
    struct TextOut {
        const char* name;
        ZnString* text;
        bool* found;
    };
    // Reads the texts at one moment: values another thread or process stores
    // together (PutTogether) are all seen old or all new. A missing value, or
    // one of another type, reads as empty text. False when no key is open.
    bool GetTogether(std::initializer_list<TextOut> values) const;
    // Reads the value; when missing (or of the wrong type) stores `def` and
    // returns it. True when the value was there.
    bool GetPut(const char* name, DWORD& value, DWORD def);
    bool GetPut(const char* name, int& value, int def);
    bool GetPut(const char* name, ZnString& value, const char* def);
    // Reads without storing anything; false when missing or of the wrong type.
    bool Get(const char* name, DWORD& value) const;
    bool Get(const char* name, ZnString& value) const;
    bool Delete(const char* name);

    // False while the settings store cannot keep changes: it can be read but
    // not written (a read-only file or folder, a full disk), or the last
    // Put or PutTogether of this process failed (until one succeeds).
    static bool StoreWritable();

protected:
    HKEY m_key = nullptr;
};

// A key opened for reading only; never creates anything.
class ZNCORE_API ZnConstReg {
public:
    ZnConstReg(HKEY key, const char* subkey);  // "" reads `key` itself
    ~ZnConstReg();
    ZnConstReg(const ZnConstReg&) = delete;
    ZnConstReg& operator=(const ZnConstReg&) = delete;

    bool IsOpen() const { return m_key != nullptr; }
    bool Get(const char* name, DWORD& value) const;
    bool Get(const char* name, ZnString& value) const;

private:
    HKEY m_key = nullptr;
    bool m_owned = false;
};
