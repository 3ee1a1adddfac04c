// What the demo's end-to-end run under Wine asks the system about the
// windows on the screen, so that its real X clicks land on real controls:
//
//   windowprobe center CAPTION TEXT   the screen point at the middle of the
//                                     shown and enabled control TEXT of the
//                                     shown window CAPTION, as "X Y"
//   windowprobe lists CAPTION         the number of items in each shown list
//                                     box of that window, in order
//
// Exit status 0 when the window (and the control) is there, 1 when not.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring TextOf(HWND hwnd)
{
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

std::wstring ClassOf(HWND hwnd)
{
    wchar_t buffer[128] = {};
    GetClassNameW(hwnd, buffer, 128);
    return buffer;
}

// The shown top-level window whose whole caption is `caption`.
HWND FindShownWindow(const std::wstring& caption)
{
    struct Search {
        const std::wstring* caption;
        HWND found;
    } search{&caption, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (IsWindowVisible(hwnd) && TextOf(hwnd) == *s->caption) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> ShownChildren(HWND parent)
{
    std::vector<HWND> children;
    EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM data) -> BOOL {
            if (IsWindowVisible(hwnd))
                reinterpret_cast<std::vector<HWND>*>(data)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    const std::wstring command = argv[1];
    HWND window = FindShownWindow(argv[2]);
    if (!window)
        return 1;
    if (command == L"center" && argc == 4) {
        for (HWND child : ShownChildren(window)) {
            RECT r;
            if (TextOf(child) == argv[3] && IsWindowEnabled(child) && GetWindowRect(child, &r)) {
                std::printf("%ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
                return 0;
            }
        }
        return 1;
    }
    if (command == L"lists") {
        for (HWND child : ShownChildren(window))
            if (ClassOf(child) == L"ListBox")
                std::printf("%ld ", static_cast<long>(SendMessageW(child, LB_GETCOUNT, 0, 0)));
        std::printf("\n");
        return 0;
    }
    return 2;
}
