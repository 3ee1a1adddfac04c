// Pages, documents and mails go to xdg-open and xdg-email, started directly
// with an argument vector (never through a shell); the finished child is
// reaped in the background.
#include "engine/core/DesktopLaunch.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Starts `argv` (argv[0] looked up in PATH) with standard input from
// /dev/null, and reaps it on a thread of its own when it ends.
bool Start(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

bool LaunchOpen(const std::string& argument) { return Start({"xdg-open", argument}); }

bool LaunchMail(const std::string& mailto) { return Start({"xdg-email", mailto}); }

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
