// File locks on POSIX: flock() on the file, or on its folder while it is
// missing.
#include "engine/core/ZnFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool LockExclusively(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

bool SameFile(int fd, const std::string& path)
{
    struct stat held, now;
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
           held.st_ino == now.st_ino;
}

}  // namespace

// The file is replaced by rename, so a lock on it only counts while the path
// still names the locked file: after waiting, check, and start again on the
// new file when another holder replaced it meanwhile. A missing file has
// nothing to lock: its folder is locked while it stays missing.
ZnFileLock::ZnFileLock(const char* path)
{
    const std::string file = ResolvePath(path).str();
    if (file.empty())
        return;
    const std::string directory = ExtractDirectory(file.c_str()).str();
    const std::string folder = directory.empty() ? std::string(".") : directory;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        const bool onFile = fd >= 0;
        if (!onFile)
            fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        if (!LockExclusively(fd)) {
            ::close(fd);
            return;  // no locks on this file system
        }
        bool current = false;
        if (onFile) {
            current = SameFile(fd, file);
        } else {
            const int again = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
            current = again < 0;
            if (again >= 0)
                ::close(again);
        }
        if (current) {
            m_handle = fd;
            return;
        }
        ::close(fd);
    }
}

ZnFileLock::~ZnFileLock()
{
    if (m_handle != -1)
        ::close(static_cast<int>(m_handle));  // releases the lock
}
