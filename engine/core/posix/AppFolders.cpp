/*
 * Finds the program's and the user's folders on Linux and does small file chores for the
 * application object. Folder lookups fall back to a default when the system gives no answer, and
 * MakeFolders gives up silently, so a failure shows only when the folder is used.
 */
#include "engine/core/AppFolders.h"
#include "engine/core/SafeFileName.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ExecutableFolder()
{
    char buffer[4096];
    // readlink writes no terminator, so the returned length marks the end. "/opt/zn/game" yields
    // "/opt/zn/".
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "./";
    std::string path(buffer, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

std::string PlainFileName(const std::string& name) { return SafeFileName(name, FileNameRules::Posix); }

std::string EnvironmentText(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string UserDataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')  // relative values are to be ignored
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share";
}

void MakeFolders(const std::string& folder)
{
    // Starting at 1 skips the leading "/". For "/a/b/" the calls are "/a", "/a/b" and "/a/b/", the
    // last ending in EEXIST, which is accepted.
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at == folder.size() || folder[at] == '/') {
            const std::string part = folder.substr(0, at);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                return;
        }
    }
}

bool PathExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool TouchFile(const std::string& path)
{
    // Without O_TRUNC an existing file keeps its contents.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool RemoveFileIfThere(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

void ExitNow(int code) { ::_exit(code); }
