#include "GameKeys.h"

#include <cctype>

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

bool KeyMatchesVirtualKey(const KEYDEF& key, unsigned vk)
{
    if (key.key >= 65536)
        return unsigned(key.key) >> 16 == vk;
    if (key.key <= 0 || key.key > 255 || !HasVirtualKey(key.key))
        return false;
    return unsigned(std::toupper(key.key)) == vk;
}

bool KeyMatchesCharacter(const KEYDEF& key, unsigned ch)
{
    return key.key > 0 && key.key <= 255 && !HasVirtualKey(key.key) && unsigned(key.key) == ch;
}
