#include "options/KeyNames.h"

#include <string_view>

#include "engine/core/Utf8Text.h"

const ZnNamedKey g_namedKeys[] = {
    {"Del", ZnNamedKey::VirtualKey, 0x2E},
    {"Ins", ZnNamedKey::VirtualKey, 0x2D},
    {"Left", ZnNamedKey::VirtualKey, 0x25},
    {"Right", ZnNamedKey::VirtualKey, 0x27},
    {"Up", ZnNamedKey::VirtualKey, 0x26},
    {"Down", ZnNamedKey::VirtualKey, 0x28},
    {"Pgup", ZnNamedKey::VirtualKey, 0x21},
    {"Pgdn", ZnNamedKey::VirtualKey, 0x22},
    {"Ctrl", ZnNamedKey::VirtualKey, 0x11},
    {"Shift", ZnNamedKey::VirtualKey, 0x10},
    {"Alt", ZnNamedKey::VirtualKey, 0x12},
    {"Home", ZnNamedKey::VirtualKey, 0x24},
    {"End", ZnNamedKey::VirtualKey, 0x23},
    {"Tab", ZnNamedKey::Character, 9},
    {"Esc", ZnNamedKey::Character, 27},
    {"Enter", ZnNamedKey::Character, 13},
    {"Space", ZnNamedKey::Character, 32},
};
const int g_namedKeyCount = sizeof(g_namedKeys) / sizeof(g_namedKeys[0]);

const ZnNamedKey* FindNamedKey(ZnNamedKey::Kind kind, unsigned value)
{
    for (int i = 0; i < g_namedKeyCount; ++i)
        if (g_namedKeys[i].kind == kind && g_namedKeys[i].value == value)
            return &g_namedKeys[i];
    return nullptr;
}

// Virtual-key names are matched before character names, as the table is ordered.
CString KeyName(int code)
{
    for (int i = 0; i < g_namedKeyCount; ++i)
        if (g_namedKeys[i].Code() == code)
            return g_namedKeys[i].name;
    const unsigned u = static_cast<unsigned>(code);
    // A NUL would show as an empty field (0 is what a non-number in the file reads as): the number instead.
    if (u < 65536 && (u & 0xFF) != 0)
        return CString(static_cast<char>(u & 0xFF), 1);
    ZnString number;
    number.appendf("%u", u);
    return number;
}

int KeyCode(const ZnString& text)
{
    // A single digit is the digit's own key, not a number.
    if (text.GetLength() >= 2 && text.contains_only("1234567890"))
        return static_cast<int>(text.atol(nullptr));
    for (int i = 0; i < g_namedKeyCount; ++i)
        if (text.Compare(g_namedKeys[i].name) == 0)
            return g_namedKeys[i].Code();
    // A character written whole in UTF-8 is its code point; any other first
    // byte is its own code, as single-byte texts have always read.
    size_t at = 0;
    const std::string_view all(text.c_str(), static_cast<size_t>(text.GetLength()));
    if (!all.empty()) {
        const char32_t c = NextCodePoint(all, at);
        if (at > 1)
            return static_cast<int>(c);
    }
    return static_cast<unsigned char>(text.first());
}
