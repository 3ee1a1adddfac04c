// The file system and processes below ZnFiles and ZnInifile, per platform:
// posix/ and win32/FileSystem.cpp, which also hold ProcessIsRunning and
// ZnFileLock (ZnFiles.h). Paths are UTF-8 text as ZnFiles resolved them
// ("/" between parts; on Windows "\" too). Internal to the core library.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct FolderEntry {
    std::string name;
    bool isFile = false;    // a regular file (links followed)
    bool isFolder = false;  // a folder (links followed)
    bool isLink = false;    // a symbolic link (or, on Windows, any reparse point)
};

// The entries of `folder` ("" is the current folder), without "." and "..";
// false when it cannot be read.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries);
// True when `path` names anything, a dangling link too.
bool PathExistsNoFollow(const std::string& path);
// Reads the regular file at `path` whole; false when it cannot be read or
// holds more than `maxBytes` (then `bytes` is empty).
bool ReadFileBytes(const std::string& path, std::string& bytes, std::size_t maxBytes);
// `path` with its links followed (the real file a link names); `path` itself
// when it is no link; empty when the link leads nowhere.
std::string FollowLinks(const std::string& path);
// Replaces the file at `path` (no link) with `bytes` so that a crash leaves
// the old or the new file: a temporary file beside it
// (".NAME.<process id>.<n>.tmp"), flushed to the disk, then put in its place;
// an existing file keeps its rights. False, with the old file untouched, when
// any step fails or `path` names something else than a regular file.
bool ReplaceFileAtomically(const std::string& path, const std::string& bytes);
// True when `path` is a regular file that can be read (and written).
bool IsUsableFile(const std::string& path, bool forWriting);
// This process's id, as ProcessIsRunning takes it.
long CurrentProcessId();

// What identifies a file's state on disk, to notice changes by others.
struct FileStamp {
    bool present = false;
    unsigned long long device = 0;
    unsigned long long file = 0;  // the file's number on its device
    long long size = 0;
    long long modifiedNs = 0;
    long long changedNs = 0;  // the last change of the file or its attributes

    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& path);
