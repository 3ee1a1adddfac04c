// Full screen on an X display without a window manager. SDL asks the window
// manager to make the window cover the display; with none running (a bare X
// server, a kiosk) nobody does, and the window stays at the game's size. Then
// the window is moved and sized to cover its display itself.
#pragma once

struct SDL_Window;

// Covers the display with `window` when it is full screen on X11 and no
// window manager runs; nothing otherwise.
void CoverDisplayWithoutWindowManager(SDL_Window* window);
