// The library's UTF-8 file opening on Windows (FileMapping.h).
#include "platform/system/win32/WindowsSdk.h"

#include "engine/core/win32/WideText.h"
#include "platform/system/win32/FileMapping.h"

HANDLE WINAPI ZnCreateFileUtf8(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD creation, DWORD flags, HANDLE templateFile)
{
    if (!path) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    return ::CreateFileW(WideFromUtf8(path).c_str(), access, share, security, creation, flags, templateFile);
}
