// Effect files written for a test, in a folder of the test's own below the
// build folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace testfiles {

// The folder for this test program's files, new for every run and removed
// when the program ends.
inline std::filesystem::path Folder()
{
    static const TempFolder folder("particles-test");
    return std::filesystem::path(folder.Path());
}

// The path of a UTF-8 name (the library's texts are UTF-8; Windows' narrow
// paths are not), and a path's UTF-8 text.
inline std::filesystem::path PathOf(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string TextOf(const std::filesystem::path& path)
{
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

// Writes `bytes` to `name` in the folder; returns the full path.
inline std::string Write(const std::string& name, const std::string& bytes)
{
    std::filesystem::path path = Folder() / PathOf(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return TextOf(path);
}

// A file of the source tree (test data, the built-in images).
inline std::string Source(const std::string& relative)
{
    const char* src = std::getenv("ZN_SOURCE_DIR");
    return (std::filesystem::path(src ? src : ".") / relative).string();
}

}  // namespace testfiles
