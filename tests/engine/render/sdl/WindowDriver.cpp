// The application suite's window on SDL: the offscreen video driver with the
// software renderer; input pushed into SDL's event queue.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/dialogs/CWnd.h"
#include "tests/engine/render/GameWindowDriver.h"

namespace gamewindow {

void SetEnv(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

void PrepareEnvironment()
{
    SetEnv("ZN_WINDOWED", "1");
    SetEnv("SDL_RENDER_DRIVER", "software");
}

const char* RendererName()
{
    return "software";
}

void PressKey(unsigned vk)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = vk >= 'A' && vk <= 'Z' ? static_cast<SDL_Keycode>(SDLK_a + (vk - 'A'))
                       : vk == 0x1B           ? SDLK_ESCAPE
                                              : SDLK_UNKNOWN;
    SDL_PushEvent(&e);
}

void TypeText(const char* utf8)
{
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", utf8);
    SDL_PushEvent(&text);
}

void Click(int x, int y)
{
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = x;
    click.button.y = y;
    SDL_PushEvent(&click);
}

void CloseWindow()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

bool ShowAnsweredBox(const char* text)
{
    return AfxMessageBox(text) == IDOK;  // the headless back end's user answers OK
}

}  // namespace gamewindow
