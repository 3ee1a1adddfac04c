// VEXEL::FlushInputQueue on SDL's event queue.
#include <SDL.h>

#include "engine/render/Vexel.h"

void VEXEL::FlushInputQueue()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    // Collect what the system has delivered so far, then drop every
    // keyboard, text, mouse, joystick, controller, touch and gesture event.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MULTIGESTURE);
}
