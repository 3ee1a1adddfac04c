// The display hooks of the SDL window in a page: the page has no display
// connection that can go away, and full screen is the browser's to give.
#include "engine/render/sdl/BareXFullScreen.h"
#include "engine/render/sdl/DisplayLoss.h"

void WatchForLostDisplay(DisplayLostHandler) {}

void CoverDisplayWithoutWindowManager(SDL_Window*) {}
