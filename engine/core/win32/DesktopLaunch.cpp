// Pages, documents and mails go to ShellExecuteW with the "open" verb: the
// address is the file to open, never a command line, so no text becomes an
// option or a second program.
#include "engine/core/DesktopLaunch.h"

#include <cstdio>
#include <string>

#include "engine/core/win32/WideText.h"
#include "engine/core/win32/Win32.h"

#include <shellapi.h>

namespace {

// On failure `why` gets a short reason; on success it is left as it was.
bool ShellOpen(const std::string& target, std::string& why)
{
    const std::wstring wide = WideFromUtf8(target);
    // Above 32 means handed over; below, the reason.
    const auto rc = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (rc > 32)
        return true;
    switch (rc) {
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE: why = "no program is set to open it"; break;
    case SE_ERR_FNF:
    case SE_ERR_PNF: why = "no such file"; break;
    case SE_ERR_ACCESSDENIED: why = "access denied"; break;
    case 0:
    case SE_ERR_OOM: why = "out of memory"; break;
    default: why = "ShellExecute failed with " + std::to_string(static_cast<long long>(rc)); break;
    }
    return false;
}

}  // namespace

bool LaunchOpen(const std::string& argument, std::string& why) { return ShellOpen(argument, why); }

bool LaunchMail(const std::string& mailto, std::string& why) { return ShellOpen(mailto, why); }

std::string AbsoluteExistingPath(const std::string& path)
{
    const std::wstring wide = WideFromUtf8(path);
    // GetFullPathNameW only works on the text and never looks at the disk, so existence is tested
    // first.
    if (::GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES)
        return std::string();
    // With no buffer the call returns the size needed, terminating null included; the second call
    // returns the length without it. For "C:\a.txt" n is 9 and written is 8.
    const DWORD n = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return std::string();
    std::wstring full(n, L'\0');
    const DWORD written = ::GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
    // written reaches n only if the path outgrew the buffer between the calls, as when the current
    // folder changed.
    if (written == 0 || written >= n)
        return std::string();
    full.resize(written);
    return Utf8FromWide(full);
}

bool AppendToFile(const char* path, const std::string& line)
{
    const std::wstring wide = WideFromUtf8(path);
    // FILE_APPEND_DATA without FILE_WRITE_DATA makes every write land at the file's end, and the
    // sharing flags let other processes read or append meanwhile. No line break is added: `line`
    // must bring its own.
    HANDLE file = ::CreateFileW(wide.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ::CloseHandle(file);
    // A partial write counts as failure too.
    return ok && written == line.size();
}
