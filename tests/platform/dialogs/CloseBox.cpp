/*
 * Finds a window by its title with xdotool and sends it the WM_DELETE_WINDOW client message over a
 * display connection opened for that one event, which leaves it to the program how to close.
 */
#include "tests/platform/dialogs/CloseBox.h"

#include <X11/Xlib.h>

#include <cstdio>

bool PressCloseBox(const std::string& title)
{
    std::string id;
    if (FILE* p = ::popen(("xdotool search --name '^" + title + "$' 2>/dev/null | tail -n 1").c_str(), "r")) {
        char buffer[64] = {};
        if (std::fgets(buffer, sizeof buffer, p))
            id = buffer;
        ::pclose(p);
    }
    // fgets keeps the line end, so a lone newline also means that nothing was found; after a real
    // id, stoul stops at it.
    if (id.empty() || id == "\n")
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::stoul(id));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);  // flushes the message
    return sent != 0;
}
