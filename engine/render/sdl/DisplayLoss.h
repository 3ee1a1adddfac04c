// A display that goes away (the X server ends, the connection breaks) ends
// the game at once: the X library would otherwise call exit(), and the work
// done at exit (the application object's destructor closing its window)
// would talk to the dead connection and never return.
#pragma once

// Called with the display's name when its connection is lost. It must not
// return (it ends the process with _exit); if it does, the process ends with
// status 3 anyway.
using DisplayLostHandler = void (*)(const char* display);

// Watches every X connection of the process (the game's window and the
// dialogs share one X library): call it after the window is open, and again
// once a frame, since a library that opens its own connection later may
// have put its own handler in. Nothing when the video driver is not X11.
void WatchForLostDisplay(DisplayLostHandler onLost);
