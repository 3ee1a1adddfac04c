/*
 * Stretches a full-screen SDL window over its display through Xlib when no window manager is there
 * to do it; other windows are left alone.
 */
#include "engine/render/sdl/BareXFullScreen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// True when a window manager that follows the desktop conventions runs: it
// names its own check window on the root window.
bool WindowManagerRuns(Display* display)
{
    // True means the atom is not created here: None shows that no client has ever named it.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    const int rc = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                      &format, &items, &after, &value);
    // A missing property also returns Success, but with type None and no items.
    const bool found = rc == Success && type == XA_WINDOW && items == 1;
    if (value)
        XFree(value);
    return found;
}

}  // namespace

void CoverDisplayWithoutWindowManager(SDL_Window* window)
{
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN))
        return;
    SDL_SysWMinfo info;
    // SDL reads this version before it fills info, so it must be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    if (WindowManagerRuns(display))
        return;
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0)
        return;
    // Bounds are desktop coordinates: a display right of a 1920-wide one starts at x 1920.
    XMoveResizeWindow(display, info.info.x11.window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                      static_cast<unsigned>(bounds.h));
    XRaiseWindow(display, info.info.x11.window);
    // Xlib buffers requests; this sends them now.
    XFlush(display);
}
