// SDL key codes as Windows virtual-key codes, which games and KEYDEF records use.
#pragma once

#include <SDL.h>

// The virtual-key code of `key`, or 0 when it has none.
unsigned VirtualKeyOf(SDL_Keycode key);
