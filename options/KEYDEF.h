// KEYDEF: one configurable key of a game's keyboard layout.
//
// A game declares one record per action, hands pointers to them to
// ZnGameApp::InitializeKeyboardLayout and reads `key` whenever it matches its
// input; the keyboard settings dialog writes `key` when the player assigns one.
//
// Key codes:
//   1..255            the character the key types, after Shift is applied
//                     ('a' = 97, 'A' = 65); Tab 9, Enter 13, Esc 27, Space 32;
//   vk * 65536        keys that type nothing, by Windows virtual-key code:
//                     Left 0x25 -> 2424832, Ctrl 0x11 -> 1114112, ...;
//   anything else     kept as it is and shown as a number.
#pragma once

#include <cstdint>

struct KEYDEF {
    const char* name;  // the action's name and INI entry; the game's text, never copied
    int32_t key;       // the action's key code, encoded as above
};
