/*
 * Finds the loaded module that holds a code address, to tell whether it is the process's
 * executable and what its file is called without the folder.
 */
#include "platform/dialogs/ModuleIdentity.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

HMODULE ModuleOf(const void* code)
{
    HMODULE module = nullptr;
    // The reference count stays untouched, so the handle needs no FreeLibrary.
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!::GetModuleHandleExW(flags, static_cast<LPCWSTR>(code), &module))
        return nullptr;
    return module;
}

}  // namespace

bool ModuleIsProgram(const void* code)
{
    HMODULE module = ModuleOf(code);
    return module && module == ::GetModuleHandleW(nullptr);
}

std::string ModuleFileName(const void* code)
{
    HMODULE module = ModuleOf(code);
    wchar_t path[MAX_PATH];
    const DWORD length = module ? ::GetModuleFileNameW(module, path, MAX_PATH) : 0;
    // A path too long for the buffer is cut off and returns MAX_PATH, so that counts as failure
    // too.
    if (length == 0 || length >= MAX_PATH)
        return "module";
    std::wstring wide(path, length);
    const size_t slash = wide.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        wide.erase(0, slash + 1);
    // Module names are ASCII here (the library's own and the game's).
    std::string name;
    // Works per UTF-16 unit: a surrogate pair becomes two underscores.
    for (wchar_t c : wide)
        name += c < 0x80 ? static_cast<char>(c) : '_';
    return name;
}
