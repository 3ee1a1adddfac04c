// The library's UTF-8 file opening on Windows (FileMapping.h).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "engine/core/win32/WideText.h"
#include "platform/system/win32/FileMapping.h"

// Opens a file by handing the widened path and the other arguments unchanged to CreateFileW; a
// null path fails the same way, with INVALID_HANDLE_VALUE and a last error.
HANDLE WINAPI ZnCreateFileUtf8(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD creation, DWORD flags, HANDLE templateFile)
{
    if (!path) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // The temporary wide string lives until the full expression ends, so its pointer stays valid
    // throughout the call.
    return ::CreateFileW(WideFromUtf8(path).c_str(), access, share, security, creation, flags, templateFile);
}
