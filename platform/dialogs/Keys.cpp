// Characters of keys on a US keyboard: what TranslateMessage gives for a key
// the headless driver presses, and which key types a character.
#include <cctype>

#include "platform/dialogs/WindowObject.h"

namespace {

struct OemKey {
    int vk;
    char plain;
    char shifted;
};

// The punctuation keys; one table for both directions.
constexpr OemKey kOemKeys[] = {
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},  {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},     {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
};
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

}  // namespace

namespace zn_dialogs {

DWORD KeyCharacter(int vk, bool shift)
{
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<DWORD>(shift ? vk : vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9')
        return static_cast<DWORD>(shift ? kShiftedDigits[vk - '0'] : vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<DWORD>('0' + vk - VK_NUMPAD0);
    switch (vk) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_SPACE: return ' ';
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: break;
    }
    for (const OemKey& k : kOemKeys)
        if (k.vk == vk)
            return static_cast<DWORD>(static_cast<unsigned char>(shift ? k.shifted : k.plain));
    return 0;
}

int KeyForCharacter(char ch, bool* shift)
{
    *shift = false;
    const unsigned char c = static_cast<unsigned char>(ch);
    if (std::islower(c))
        return std::toupper(c);
    if (std::isupper(c)) {
        *shift = true;
        return c;
    }
    if (std::isdigit(c))
        return c;
    switch (c) {
    case 8: return VK_BACK;
    case 9: return VK_TAB;
    case 13:
    case 10: return VK_RETURN;
    case 27: return VK_ESCAPE;
    case ' ': return VK_SPACE;
    default: break;
    }
    for (int d = 0; d < 10; ++d)
        if (kShiftedDigits[d] == ch) {
            *shift = true;
            return '0' + d;
        }
    for (const OemKey& k : kOemKeys) {
        if (k.plain == ch)
            return k.vk;
        if (k.shifted == ch) {
            *shift = true;
            return k.vk;
        }
    }
    return 0;  // not on the keyboard (for example a non-ASCII letter): only its character comes
}

}  // namespace zn_dialogs
