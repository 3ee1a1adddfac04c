// The names of key codes (see KEYDEF.h), shared by the keyboard layout files
// and the keyboard settings dialog. One table serves naming, reading back and
// key capture, so the three can never disagree.
#pragma once

#include "engine/core/ZnString.h"

struct ZnNamedKey {
    enum Kind { VirtualKey, Character };
    const char* name;
    Kind kind;
    unsigned value;  // the virtual-key code or the character code

    // The code stored for this key: vk * 65536, or the character code.
    int Code() const { return kind == VirtualKey ? static_cast<int>(value << 16) : static_cast<int>(value); }
};

// Keys that type no character (searched first), then the keys that type one
// but are named: Tab, Esc, Enter, Space.
extern const ZnNamedKey g_namedKeys[];
extern const int g_namedKeyCount;

// The named key of `kind` whose virtual-key or character code is `value`, or null.
const ZnNamedKey* FindNamedKey(ZnNamedKey::Kind kind, unsigned value);

// The text that names `code`: a table name, the character itself (the low 8
// bits) for codes below 65536, otherwise the code in unsigned decimal. Codes
// whose character would be NUL (0, 256, ...) are shown as numbers too.
CString KeyName(int code);

// The code that `text` stands for: a number of two or more digits, a table
// name, or else the first character's code: the code point of a character
// in UTF-8, else the first byte (0 to 255).
int KeyCode(const ZnString& text);
