// Read-only file mapping with the platform's functions: open a file, read its
// size, map a view of it. Paths may use "\" between their parts. Only what
// reading a whole file into memory needs is supported: opening an existing
// regular file for reading, read-only mappings and views.
//
//   HANDLE file = ZnCreateFileUtf8(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
//                             FILE_ATTRIBUTE_NORMAL, nullptr);
//   DWORD high = 0, size = GetFileSize(file, &high);
//   HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
//   const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
//   CloseHandle(mapping); CloseHandle(file);   // the view stays valid
//   ... UnmapViewOfFile(view);
#pragma once

#include "platform/system/posix/WinTypes.h"

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))
#define INVALID_FILE_SIZE 0xFFFFFFFFu

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define OPEN_EXISTING 3u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define PAGE_READONLY 0x02u
#define FILE_MAP_READ 0x0004u

// Opens an existing regular file for reading. Any other access or creation
// mode, a missing file, a folder or a device gives INVALID_HANDLE_VALUE.
// Sharing, security, flags and template are accepted and ignored.
ZNWIN32_API HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD creation, DWORD flags, HANDLE templateFile);

// CreateFileA with the library's UTF-8 path on every platform (on Windows
// through CreateFileW, bytes that are no UTF-8 taken as Windows-1252): what
// the library opens this way goes through it, never through CreateFileA.
ZNWIN32_API HANDLE ZnCreateFileUtf8(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                    DWORD creation, DWORD flags, HANDLE templateFile);

// The file's size: the low 32 bits as result, the high 32 bits in `high`
// (when given). INVALID_FILE_SIZE for a handle that is not an open file.
ZNWIN32_API DWORD GetFileSize(HANDLE file, LPDWORD high);

// A read-only mapping of the first maxHigh:maxLow bytes of the file (0, 0:
// all of it). Null for an empty file, a size beyond the file's end, another
// protection than PAGE_READONLY, or a named mapping.
ZNWIN32_API HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                                      DWORD maxHigh, DWORD maxLow, LPCSTR name);

// Maps `bytes` of the mapping from offsetHigh:offsetLow (page-aligned; 0 bytes:
// to the mapping's end) for reading. Null on failure. The view stays valid
// after the mapping and file handles are closed, until UnmapViewOfFile.
ZNWIN32_API LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes);
ZNWIN32_API BOOL UnmapViewOfFile(LPCVOID view);

// Closes a file or mapping handle; FALSE for one that is not open.
ZNWIN32_API BOOL CloseHandle(HANDLE handle);
