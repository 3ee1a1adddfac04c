// What the application suite (VexelAppSuite.cpp) asks of the window back end
// it runs on: the environment its games open in, and input put into the
// game's window as that back end's system delivers it. One implementation per
// back end (sdl/WindowDriver.cpp, win32/WindowDriver.cpp); the test
// list links the one of the platform.
#pragma once

namespace gamewindow {

// Sets an environment variable of this process; null removes it.
void SetEnv(const char* name, const char* value);
// The environment every test of the suite starts from: games open in a
// window (not full screen) on the back end's renderer.
void PrepareEnvironment();
// The renderer's name as the engine version names it ("software", "direct3d").
const char* RendererName();

// Input queued for the game's open window; it reaches the hooks at the next
// frame. PressKey takes a Windows virtual-key code ('A' to 'Z', Esc 0x1B).
void PressKey(unsigned vk);
void TypeText(const char* utf8);
void Click(int x, int y);  // the left button pressed
void CloseWindow();        // the window's close box

// Shows a modal message box of the dialog framework over the game, answered
// with OK by the framework's scripted user; true when it was.
bool ShowAnsweredBox(const char* text);

}  // namespace gamewindow
