// The application suite's window on Win32 with Direct3D 9 (under Wine): input
// posted to the game's window as the system queues it; dialogs on the
// framework's headless back end, whose user answers them.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "tests/engine/render/GameWindowDriver.h"
#include "tests/engine/render/win32/ModalBox.h"

namespace gamewindow {
namespace {

HWND GameWindow()
{
    return FindWindowW(L"ZnVexelWindow", nullptr);
}

}  // namespace

void SetEnv(const char* name, const char* value)
{
    _putenv_s(name, value ? value : "");
}

void PrepareEnvironment()
{
    SetEnv("ZN_WINDOWED", "1");
    SetEnv("ZN_DIALOG_BACKEND", "headless");  // chosen once, at the first dialog
}

const char* RendererName()
{
    return "direct3d";
}

void PressKey(unsigned vk)
{
    PostMessageW(GameWindow(), WM_KEYDOWN, vk, 1);  // the system adds the character it types
}

void TypeText(const char* utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), n);
    for (wchar_t unit : wide)
        if (unit)
            PostMessageW(GameWindow(), WM_CHAR, unit, 1);
}

void Click(int x, int y)
{
    PostMessageW(GameWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
}

void CloseWindow()
{
    PostMessageW(GameWindow(), WM_CLOSE, 0, 0);
}

bool ShowAnsweredBox(const char* text)
{
    return ShowModalBox(text);
}

}  // namespace gamewindow
