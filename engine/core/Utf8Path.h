// A file-system path from the library's UTF-8 text, for the standard
// library's file functions (std::ifstream, std::filesystem): on Windows the
// path is built from UTF-16 (WideText.h, bytes that are no UTF-8 taken as
// Windows-1252), never in the ANSI code page; on Linux a path is its bytes.
// Part of zntext.
#pragma once

#include <filesystem>
#include <string_view>

std::filesystem::path PathFromUtf8(std::string_view path);
