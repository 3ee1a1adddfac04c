#include "engine/render/sdl/DisplayLoss.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

std::atomic<DisplayLostHandler> g_onLost{nullptr};

// Xlib's fatal I/O error: the connection is gone. Nothing here may talk to
// the display; the game's handler reports and ends the process.
int OnIoError(Display* display)
{
    const char* name = display ? DisplayString(display) : nullptr;
    if (DisplayLostHandler onLost = g_onLost.load())
        onLost(name && *name ? name : "(unknown)");
    ::_exit(3);
}

}  // namespace

void WatchForLostDisplay(DisplayLostHandler onLost)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return;
    g_onLost = onLost;
    XSetIOErrorHandler(&OnIoError);
}
