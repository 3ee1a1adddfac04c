// Pages, documents and mails go to xdg-open and xdg-email, started directly
// with an argument vector (never through a shell). Whether the page or mail
// was handed over is their exit status: they end at once, non-zero, when no
// program takes it (after a line on standard error for every browser they
// tried), and those lines are kept from the terminal; only the last, which
// says why, is given back.
#include "engine/core/DesktopLaunch.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// How long the launcher is waited for. One that still runs then has started
// a program that took the address (a browser it runs in the foreground).
constexpr auto kHandOverWait = std::chrono::seconds(3);
constexpr std::size_t kMaxErrorBytes = 64 * 1024;

// The last line of `text` that is not blank, without its line end.
std::string LastLine(const std::string& text)
{
    size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos)
        return std::string();
    const size_t start = text.find_last_of('\n', end);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    return text.substr(from, end + 1 - from);
}

// Reads what is there on `fd` (non-blocking) into `text`; false at its end.
bool Drain(int fd, std::string& text)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            if (text.size() < kMaxErrorBytes)
                text.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

// Starts `args` (args[0] looked up in PATH) with standard input from
// /dev/null and standard error into a pipe, and waits for it (bounded). True
// when it ended with 0 or still runs; false with the reason in `why`.
bool Run(const std::vector<std::string>& args, std::string& why)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int err[2];
    if (::pipe2(err, O_CLOEXEC) != 0) {
        why = std::string("cannot start ") + args[0] + ": " + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(err[1]);
    if (rc != 0) {
        ::close(err[0]);
        why = args[0] + ": " + std::strerror(rc);
        return false;
    }
    ::fcntl(err[0], F_SETFL, O_NONBLOCK);

    std::string text;
    bool open = true, ended = false;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kHandOverWait;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            ended = done == pid;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        // Wakes for its output or after a short while to look again.
        pollfd p{err[0], POLLIN, 0};
        ::poll(&p, open ? 1 : 0, 20);
        if (open)
            open = Drain(err[0], text);
    }
    if (open)
        open = Drain(err[0], text);
    // A program it started may keep the pipe open: it is read to its end,
    // and the launcher reaped, in the background.
    const int fd = err[0];
    std::thread([fd, pid, open, ended] {
        if (open) {
            ::fcntl(fd, F_SETFL, 0);
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n == 0 || (n < 0 && errno != EINTR))
                    break;
            }
        }
        ::close(fd);
        int ignored = 0;
        if (!ended)
            while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
            }
    }).detach();

    if (!ended || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        return true;
    why = LastLine(text);
    if (why.empty())
        why = args[0] + (WIFEXITED(status) ? " ended with status " + std::to_string(WEXITSTATUS(status))
                                           : std::string(" was stopped by a signal"));
    return false;
}

}  // namespace

bool LaunchOpen(const std::string& argument, std::string& why) { return Run({"xdg-open", argument}, why); }

bool LaunchMail(const std::string& mailto, std::string& why) { return Run({"xdg-email", mailto}, why); }
