#include "tests/platform/dialogs/windows/RealWindows.h"

#include <windows.h>

#include <cstdlib>

namespace {

std::string Narrow(const wchar_t* text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

RealWindow RealWindowAt(int x, int y)
{
    RealWindow w;
    // The top-level window there, then its child there: texts and group
    // boxes let the mouse through to their dialog, so WindowFromPoint alone
    // does not see them.
    HWND top = WindowFromPoint(POINT{x, y});
    if (!top)
        return w;
    top = GetAncestor(top, GA_ROOT);
    POINT inside{x, y};
    ScreenToClient(top, &inside);
    HWND hwnd = ChildWindowFromPointEx(top, inside, CWP_SKIPINVISIBLE);
    if (!hwnd)
        return w;
    wchar_t buffer[256] = {};
    GetClassNameW(hwnd, buffer, 256);
    w.className = Narrow(buffer);
    buffer[0] = 0;
    GetWindowTextW(hwnd, buffer, 256);
    w.text = Narrow(buffer);
    RECT r;
    GetWindowRect(hwnd, &r);
    w = {true, w.className, w.text, r.left, r.top, r.right, r.bottom};
    return w;
}

bool FocusRealWindow(const std::string& title)
{
    const char* bin = std::getenv("ZN_BINARY_DIR");
    // A Unix path, as the shell sees it; Wine's Z: drive is the Unix root.
    const std::string marker = std::string(bin ? bin : "/tmp") + "/focused-" +
                               std::to_string(GetCurrentProcessId()) + ".done";
    const std::string seen = "Z:" + marker;
    DeleteFileA(seen.c_str());
    if (!StartUnixProgram("/bin/sh -c \"/usr/bin/xdotool search --sync --name '^" + title +
                          "$' windowfocus --sync && echo done > '" + marker + "'\""))
        return false;
    for (int waited = 0; waited < 10000; waited += 50) {
        if (GetFileAttributesA(seen.c_str()) != INVALID_FILE_ATTRIBUTES) {
            DeleteFileA(seen.c_str());
            return true;
        }
        Sleep(50);
    }
    return false;
}
