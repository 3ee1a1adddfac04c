/*
 * Finds the program's folder and the user's data folder, and creates, tests and deletes files by
 * name. Text enters and leaves as UTF-8, with UTF-16 used for the wide calls in between. The
 * functions share no state, and MakeFolders reports no failure.
 */
#include "engine/core/AppFolders.h"

#include <cstdlib>
#include <vector>

#include "engine/core/SafeFileName.h"
#include "engine/core/win32/WideText.h"
#include "engine/core/win32/Win32.h"

std::string ExecutableFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return "./";
        // A cut-off path returns n equal to the buffer size, so only a smaller n is whole;
        // otherwise the buffer doubles, 260 to 520 and on.
        if (n < buffer.size()) {
            std::wstring path(buffer.data(), n);
            return Utf8FromWide(path.substr(0, path.find_last_of(L"\\/") + 1));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string PlainFileName(const std::string& name) { return SafeFileName(name, FileNameRules::Windows); }

std::string EnvironmentText(const char* name)
{
    const wchar_t* value = ::_wgetenv(WideFromUtf8(name).c_str());
    return value ? Utf8FromWide(value) : std::string();
}

std::string UserDataHome()
{
    const wchar_t* appData = ::_wgetenv(L"APPDATA");
    if (appData && *appData)
        return Utf8FromWide(appData);
    const wchar_t* profile = ::_wgetenv(L"USERPROFILE");
    return Utf8FromWide(profile && *profile ? profile : L"C:") + "\\AppData\\Roaming";
}

void MakeFolders(const std::string& folder)
{
    const std::wstring wide = WideFromUtf8(folder);
    for (size_t at = 1; at <= wide.size(); ++at) {
        // Each prefix is made in turn, parents first: "a/b" makes "a", then "a/b". One that
        // already exists just fails, and the loop goes on.
        if (at == wide.size() || wide[at] == L'/' || wide[at] == L'\\') {
            const std::wstring part = wide.substr(0, at);
            if (part.size() == 2 && part[1] == L':')
                continue;  // a drive
            ::CreateDirectoryW(part.c_str(), nullptr);
        }
    }
}

bool PathExists(const std::string& path)
{
    return ::GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool TouchFile(const std::string& path)
{
    // OPEN_ALWAYS creates a missing file and leaves an existing one's contents alone.
    HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}

bool RemoveFileIfThere(const std::string& path)
{
    return ::DeleteFileW(WideFromUtf8(path).c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

// _exit skips atexit handlers and static destructors.
void ExitNow(int code) { ::_exit(code); }
