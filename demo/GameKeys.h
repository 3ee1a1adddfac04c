// Gem Catcher's configurable keys: the records the keyboard settings dialog
// changes, and how the game matches them against what the render kernel
// reports.
//
// A record's code is either a character (1 to 255, as typed) or a Windows
// virtual-key code times 65536. Keys held down (Left, Right) are matched on
// OnKeyDown/OnKeyUp: a letter or digit code matches its key whatever the
// Shift state, Space, Tab, Enter and Esc their own keys. Keys pressed once
// (Pause) may also match the typed character (OnChar), which covers
// punctuation keys.
#pragma once

#include <string>

#include "engine/core/LIST.h"
#include "options/KEYDEF.h"

struct GameKeys {
    KEYDEF left{"Left", 0x25 << 16};   // the left arrow
    KEYDEF right{"Right", 0x27 << 16}; // the right arrow
    KEYDEF pause{"Pause", 'p'};

    // The records, in the order the keyboard settings dialog lists them.
    LIST<KEYDEF*> All();
};

// A short name of the key `key` names, for the game's own screens: "Left",
// "Space", "P", or the code for keys without a name.
std::string KeyLabel(const KEYDEF& key);

// Whether the key with virtual-key code `vk` is the one `key` names.
bool KeyMatchesVirtualKey(const KEYDEF& key, unsigned vk);
// Whether the typed character `ch` is the one `key` names, for the codes that
// KeyMatchesVirtualKey cannot match (punctuation); false for the others, so
// that one key press never counts twice.
bool KeyMatchesCharacter(const KEYDEF& key, unsigned ch);
