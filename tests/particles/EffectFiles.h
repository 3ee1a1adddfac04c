// Effect files written for a test, in a folder of the test's own below the
// build folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace testfiles {

// The folder for this test program's files, emptied once per process.
inline std::filesystem::path Folder()
{
    static const std::filesystem::path folder = [] {
        const char* bin = std::getenv("ZN_BINARY_DIR");
        std::filesystem::path p = std::filesystem::path(bin ? bin : ".") / "testhome" / "particles" /
                                  ("run-" + std::to_string(::getpid()));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

// Writes `bytes` to `name` in the folder; returns the full path.
inline std::string Write(const std::string& name, const std::string& bytes)
{
    std::filesystem::path path = Folder() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// A file of the source tree (test data, the built-in images).
inline std::string Source(const std::string& relative)
{
    const char* src = std::getenv("ZN_SOURCE_DIR");
    return (std::filesystem::path(src ? src : ".") / relative).string();
}

}  // namespace testfiles
