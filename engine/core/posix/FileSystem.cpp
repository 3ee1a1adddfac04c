// The file system and processes on POSIX.
#include "engine/core/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/ZnFiles.h"

namespace {

// A descriptor for reading `path` when it is a regular file; -1 otherwise.
// Opened without waiting: a FIFO would block open() until a writer comes.
int OpenRegularFileForReading(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st;
    // The type is checked on the open descriptor, so the answer holds for the very file that will
    // be read, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// write may take fewer bytes than offered, so the loop goes on from `done`. An interrupted call is
// repeated; a return of 0 counts as failure, since it would otherwise loop without progress.
bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes a rename in the folder durable. It is best effort: a failure is not reported.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// Adds to `entries` without clearing it; the order is whatever readdir gives.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (dirent* e = ::readdir(dir)) {
        FolderEntry entry;
        entry.name = e->d_name;
        if (entry.name == "." || entry.name == "..")
            continue;
        const std::string full = base + entry.name;
        struct stat st, link;
        // stat follows links, so a link to a folder is marked as folder and as link. A link whose
        // target is missing is still listed, without its type being set here.
        if (::stat(full.c_str(), &st) == 0) {
            entry.isFile = S_ISREG(st.st_mode);
            entry.isFolder = S_ISDIR(st.st_mode);
        }
        entry.isLink = ::lstat(full.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    return true;
}

// lstat looks at the link itself, so a link with a missing target counts as existing, unlike in
// PathExists.
bool PathExistsNoFollow(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Anything but a link comes back unchanged, a missing path included. An empty result means a link
// that cannot be resolved, such as one whose target is gone.
std::string FollowLinks(const std::string& path)
{
    struct stat link;
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return std::string();
    std::string target = real;
    std::free(real);
    return target;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0)
        return false;
    struct stat st;
    // Refuses an oversized file before any of it is read or memory is reserved.
    bool ok = ::fstat(fd, &st) == 0 && static_cast<unsigned long long>(st.st_size) <= maxBytes;
    if (ok) {
        bytes.reserve(static_cast<size_t>(st.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            if (bytes.size() + static_cast<size_t>(n) > maxBytes) {  // grew while we read
                ok = false;
                break;
            }
            bytes.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    // A failed read hands back no partial contents.
    if (!ok)
        bytes.clear();
    return ok;
}

// Writes a complete temporary file in the target's folder and renames it over the target, so a
// reader finds either the old contents or the new. Sharing the folder keeps the rename within one
// file system. The rename would replace a link itself, not the file it points to; FollowLinks
// gives the real path.
bool ReplaceFileAtomically(const std::string& target, const std::string& bytes)
{
    struct stat st;
    const bool existed = ::stat(target.c_str(), &st) == 0;
    if (existed && !S_ISREG(st.st_mode))
        return false;
    // A file made read-only is left as it is, also for a user (root) whom
    // the folder would let replace it.
    if (existed && ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0))
        return false;
    const std::string folder = ExtractDirectory(target.c_str()).str();
    const std::string name = ExtractFileNameAndExt(target.c_str()).str();
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[64];
        // The process id keeps programs apart and the counter keeps calls and threads apart:
        // "save.dat" in process 1234 first tries ".save.dat.1234.0.tmp".
        std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", CurrentProcessId(), counter++);
        temp = folder + "." + name + suffix;
        // O_EXCL refuses a name already present; the loop then tries the next counter value. Any
        // other error ends the attempt at once.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    bool ok = WriteAll(fd, bytes);
    // The temporary file was created with default permissions, so it takes over the old file's
    // before it appears under the target's name.
    if (ok && existed)
        ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    if (ok)
        ok = ::fsync(fd) == 0;
    // close can report a late write error, which must still stop the rename.
    if (::close(fd) != 0)
        ok = false;
    if (ok)
        ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool IsUsableFile(const std::string& path, bool forWriting)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Asks about permissions only; opening the file later can still fail.
    return ::access(path.c_str(), forWriting ? (R_OK | W_OK) : R_OK) == 0;
}

long CurrentProcessId() { return static_cast<long>(::getpid()); }

bool ProcessIsRunning(long pid)
{
    // kill gives 0 and negative numbers a meaning for process groups, and a value above INT_MAX
    // would change in the cast.
    if (pid <= 0 || pid > INT_MAX)
        return false;
    // Signal 0 delivers nothing and only tests for the process. EPERM means that it exists but
    // belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

FileStamp StampOf(const std::string& path)
{
    FileStamp s;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        s.present = true;
        s.device = static_cast<unsigned long long>(st.st_dev);
        s.file = static_cast<unsigned long long>(st.st_ino);
        s.size = static_cast<long long>(st.st_size);
        // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
        s.modifiedNs = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
        // The change time also moves when only permissions change or the modification time is set
        // back by hand.
        s.changedNs = st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
    }
    return s;
}
