/*
 * Measures the controls of this thread's dialog against the room their text needs, and runs this
 * program again under another DPI setting. For a layout, one enumeration picks the dialog and a
 * second passes its child windows to a callback, which appends an entry for each direct, visible
 * child to the shared layout. The layout's DPI must be set before that second pass, because the
 * callback scales its margins by it. The rerun changes a registry value and an environment
 * variable, waits for the child process, then undoes both.
 */
#include <windows.h>

#include "tests/ui/windows/NativeLayout.h"

namespace {

std::wstring Wide(const std::string& text)
{
    // Given length -1, the call counts the terminating null too: "abc" yields 4, and the resize
    // below brings it back to 3. An empty string goes from 1 to 0.
    std::wstring out(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0)), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()));
    out.resize(out.size() - 1);
    return out;
}

std::string Narrow(const std::wstring& text)
{
    std::string out(static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr,
                                                              nullptr)),
                    '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

BOOL CALLBACK TakeDialog(HWND window, LPARAM found)
{
    wchar_t name[32];
    // A dialog disabled beneath a modal one is passed over, so the one taking input is found.
    if (::IsWindowVisible(window) && ::IsWindowEnabled(window) && ::GetClassNameW(window, name, 32) &&
        std::wstring(name) == L"#32770")
        *reinterpret_cast<HWND*>(found) = window;
    return TRUE;
}

// The room `text` needs in the control's font: on one line, or broken into
// lines `width` wide.
SIZE TextRoom(HWND control, const std::wstring& text, UINT format, int width)
{
    HDC dc = ::GetDC(control);
    // A fresh device context holds the system font, so the control's own must be selected before
    // measuring, and the old one put back before release.
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    // DT_CALCRECT draws nothing and only adjusts this rectangle. With DT_WORDBREAK the height
    // grows with the lines, and a single word wider than `width` widens it, which shows up as more
    // width needed than there is room. With DT_SINGLELINE the right edge follows the text, so
    // callers pass 0.
    RECT r{0, 0, width, 0};
    ::DrawTextW(dc, text.c_str(), -1, &r, format | DT_CALCRECT);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

struct Collect {
    HWND dialog;
    NativeDialogLayout* layout;
};

BOOL CALLBACK TakeControl(HWND control, LPARAM data)
{
    auto* c = reinterpret_cast<Collect*>(data);
    // EnumChildWindows also descends into children of children, such as the edit box within a
    // combo box; only the dialog's own controls are measured.
    if (!::IsWindowVisible(control) || ::GetParent(control) != c->dialog)
        return TRUE;
    NativeControlFit fit;
    // Fetched in screen coordinates, then mapped as two points into the dialog's client area, so
    // it can be compared with 0 and the layout's width and height.
    RECT r;
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, c->dialog, reinterpret_cast<POINT*>(&r), 2);
    fit.left = r.left;
    fit.top = r.top;
    fit.right = r.right;
    fit.bottom = r.bottom;
    wchar_t name[64];
    ::GetClassNameW(control, name, 64);
    const std::wstring cls = name;
    // One character more than the reported length, for the null; the resize then trims to the
    // count really copied.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    fit.text = Narrow(text);
    const LONG style = ::GetWindowLongW(control, GWL_STYLE);
    RECT client;
    ::GetClientRect(control, &client);
    const int w = client.right, h = client.bottom;
    const int dpi = c->layout->dpi;
    if (_wcsicmp(cls.c_str(), L"Button") == 0) {
        const LONG type = style & BS_TYPEMASK;
        if (type == BS_GROUPBOX) {
            fit.kind = "group box";
            // Margins are given in pixels at 96 DPI and scaled: 16 becomes 24 at 144.
            fit.roomWidth = w - MulDiv(16, dpi, 96);
            fit.roomHeight = h;
        } else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
            fit.kind = "push button";
            fit.roomWidth = w - MulDiv(4, dpi, 96);
            fit.roomHeight = h - MulDiv(2, dpi, 96);
        } else {
            fit.kind = "check box";  // or a radio button: a box, a gap, the text
            // 17 pixels at 96 DPI; at 144 that is 25.5, which MulDiv rounds to 26.
            fit.roomWidth = w - MulDiv(13 + 4, dpi, 96);
            fit.roomHeight = h;
        }
        if (!text.empty()) {
            // A multi-line button wraps within its room, so its height is the test; otherwise the
            // whole text must fit on one line.
            const SIZE need = (style & BS_MULTILINE) ? TextRoom(control, text, DT_WORDBREAK, fit.roomWidth)
                                                     : TextRoom(control, text, DT_SINGLELINE, 0);
            fit.neededWidth = need.cx;
            fit.neededHeight = need.cy;
        }
    } else if (_wcsicmp(cls.c_str(), L"Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        fit.kind = "text";
        fit.roomWidth = w;
        fit.roomHeight = h;
        // Pictures carry no text; a line that ends with "..." when too long is cut on purpose.
        if (!text.empty() && type <= SS_RIGHT && !(style & SS_ELLIPSISMASK)) {
            // Unless the control has SS_NOPREFIX, an ampersand marks a shortcut letter and takes
            // no room, so the measurement must treat it the same way.
            const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
            const SIZE need = TextRoom(control, text, DT_WORDBREAK | prefix, w);
            fit.neededWidth = need.cx;
            fit.neededHeight = need.cy;
        } else if (!text.empty() && (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) && !(style & SS_ELLIPSISMASK)) {
            const SIZE need = TextRoom(control, text, DT_SINGLELINE, 0);
            fit.neededWidth = need.cx;
            fit.neededHeight = need.cy;
        }
    } else {
        // Other classes, such as edit boxes, are listed under their class name with their
        // position, but their text is not measured.
        fit.kind = Narrow(cls);
    }
    c->layout->controls.push_back(fit);
    return TRUE;
}

}  // namespace

NativeDialogLayout NativeTopDialogLayout()
{
    NativeDialogLayout layout;
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), TakeDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog)
        return layout;
    layout.found = true;
    HDC dc = ::GetDC(dialog);
    layout.dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
    ::ReleaseDC(dialog, dc);
    RECT client;
    ::GetClientRect(dialog, &client);
    layout.width = client.right;
    layout.height = client.bottom;
    Collect c{dialog, &layout};
    ::EnumChildWindows(dialog, TakeControl, reinterpret_cast<LPARAM>(&c));
    return layout;
}

int RunSelfAtDpi(int dpi, const std::string& arguments, const std::string& name, const std::string& value,
                 int seconds)
{
    const wchar_t* desktop = L"Control Panel\\Desktop";
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, desktop, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return -1;
    DWORD old = 0, size = sizeof old;
    // Remembers whether the value existed, so that the end either writes the old one back or
    // deletes it.
    const bool had = ::RegQueryValueExW(key, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&old), &size) ==
                     ERROR_SUCCESS;
    const DWORD wanted = static_cast<DWORD>(dpi);
    ::RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&wanted), sizeof wanted);

    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The path is quoted because it may contain spaces. The string must be writable, as
    // CreateProcessW may modify its command line.
    std::wstring command = L"\"" + std::wstring(self) + L"\" " + Wide(arguments);
    ::SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str());
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;  // its report goes where ours does
    start.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    // Stays -1 when the process cannot start, outlasts `seconds` or yields no exit code.
    int status = -1;
    // Inheriting handles is what makes the standard handles above usable in the child; the null
    // environment passes on ours, including the variable just set.
    if (::CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) {
        DWORD code = 0;
        if (::WaitForSingleObject(process.hProcess, static_cast<DWORD>(seconds) * 1000) == WAIT_OBJECT_0 &&
            ::GetExitCodeProcess(process.hProcess, &code))
            status = static_cast<int>(code);
        else
            ::TerminateProcess(process.hProcess, 1);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    ::SetEnvironmentVariableW(Wide(name).c_str(), nullptr);
    // Put back only after the wait, since the child reads the setting as it starts.
    if (had)
        ::RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old), sizeof old);
    else
        ::RegDeleteValueW(key, L"LogPixels");
    ::RegCloseKey(key);
    return status;
}
