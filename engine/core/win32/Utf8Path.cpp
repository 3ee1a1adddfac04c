/*
 * Converts to UTF-16 first, the native form of Windows paths.
 */
#include "engine/core/Utf8Path.h"

#include "engine/core/win32/WideText.h"

std::filesystem::path PathFromUtf8(std::string_view path) { return std::filesystem::path(WideFromUtf8(path)); }
