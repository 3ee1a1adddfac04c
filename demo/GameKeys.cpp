/*
 * Labels a configured key and tests it against key presses. A code of 65536 or more holds a
 * virtual-key code in its upper half; a smaller one is a character. HasVirtualKey divides the
 * characters between the two matching functions, so one code can match through only one of them.
 */
#include "GameKeys.h"

#include <cctype>

// The list points into this object, so it must outlive whoever keeps the list.
LIST<KEYDEF*> GameKeys::All()
{
    LIST<KEYDEF*> keys;
    keys.AddTail(&left);
    keys.AddTail(&right);
    keys.AddTail(&pause);
    return keys;
}

namespace {

// Letters arrive as upper-case virtual keys; digits and Space, Tab, Enter and
// Esc with the character's own code.
bool HasVirtualKey(int ch)
{
    return std::isalnum(ch) || ch == 32 || ch == 9 || ch == 13 || ch == 27;
}

}  // namespace

std::string KeyLabel(const KEYDEF& key)
{
    static const struct {
        int code;
        const char* name;
    } names[] = {
        {0x25 << 16, "Left"}, {0x27 << 16, "Right"}, {0x26 << 16, "Up"},   {0x28 << 16, "Down"},
        {0x2E << 16, "Del"},  {0x2D << 16, "Ins"},   {0x21 << 16, "PgUp"}, {0x22 << 16, "PgDn"},
        {0x11 << 16, "Ctrl"}, {0x10 << 16, "Shift"}, {0x12 << 16, "Alt"},  {0x24 << 16, "Home"},
        {0x23 << 16, "End"},  {32, "Space"},         {9, "Tab"},           {13, "Enter"},
        {27, "Esc"},
    };
    for (const auto& n : names)
        if (n.code == key.key)
            return n.name;
    if (key.key > 32 && key.key < 127)
        return std::string(1, char(std::toupper(key.key)));
    return std::to_string(key.key);
}

bool KeyMatchesVirtualKey(const KEYDEF& key, unsigned vk)
{
    if (key.key >= 65536)
        return unsigned(key.key) >> 16 == vk;
    if (key.key <= 0 || key.key > 255 || !HasVirtualKey(key.key))
        return false;
    // Upper-casing matters: 'p' is 0x70, the virtual key of F1, while the P key reports 0x50.
    return unsigned(std::toupper(key.key)) == vk;
}

bool KeyMatchesCharacter(const KEYDEF& key, unsigned ch)
{
    return key.key > 0 && key.key <= 255 && !HasVirtualKey(key.key) && unsigned(key.key) == ch;
}
