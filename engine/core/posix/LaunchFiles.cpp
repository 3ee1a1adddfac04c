// The desktop launcher's file helpers over POSIX (DesktopLaunch.h): the
// absolute path of what is opened, and the lines of the recorder of opened
// pages that tests read.
#include "engine/core/DesktopLaunch.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string AbsoluteExistingPath(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::string();
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return std::string();
    std::string absolute = real;
    std::free(real);
    return absolute;
}

bool AppendToFile(const char* path, const std::string& line)
{
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    return ok;
}
