// Read-only file mapping on Windows: the real one (kernel32), with the
// functions and codes the stand-in's header gives on Linux.
#pragma once

#include "platform/system/win32/WinTypes.h"

#ifndef _WINDOWS_  // <windows.h> not included: the codes as it defines them

#define INVALID_HANDLE_VALUE ((HANDLE)(long long)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)

#define GENERIC_READ (0x80000000L)
#define GENERIC_WRITE (0x40000000L)
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define OPEN_EXISTING 3
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define PAGE_READONLY 0x02
#define FILE_MAP_READ 0x0004

ZNWIN32_API HANDLE WINAPI CreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                      DWORD creation, DWORD flags, HANDLE templateFile);
ZNWIN32_API DWORD WINAPI GetFileSize(HANDLE file, LPDWORD high);
ZNWIN32_API HANDLE WINAPI CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                                             DWORD maxHigh, DWORD maxLow, LPCSTR name);
ZNWIN32_API LPVOID WINAPI MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow,
                                        SIZE_T bytes);
ZNWIN32_API BOOL WINAPI UnmapViewOfFile(LPCVOID view);
ZNWIN32_API BOOL WINAPI CloseHandle(HANDLE handle);

#endif  // _WINDOWS_

// CreateFileA with the library's UTF-8 path: CreateFileW underneath (bytes
// that are no UTF-8 taken as Windows-1252), so that a game in
// "C:\Spiele für Zoë\" finds its files. The library opens files this way,
// never through CreateFileA, whose path is in the ANSI code page.
ZNWIN32_API HANDLE WINAPI ZnCreateFileUtf8(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                           DWORD creation, DWORD flags, HANDLE templateFile);
