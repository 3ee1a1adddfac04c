/*
 * Makes a path from the text's bytes, passed on without conversion.
 */
#include "engine/core/Utf8Path.h"

#include <string>

std::filesystem::path PathFromUtf8(std::string_view path) { return std::filesystem::path(std::string(path)); }
