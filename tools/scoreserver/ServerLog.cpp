/*
 * Writes one text line per request to an access log that can be a file, standard output or
 * nothing, and error lines to standard error. Open() picks the descriptor, Reopen() runs Open()
 * again on the remembered path, and Access() writes through it, all under one mutex. Now() and
 * Quote() touch no shared state, so lines are put together without the lock.
 */
#include "tools/scoreserver/ServerLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

ServerLog::~ServerLog() {
    if (m_ownsFd) close(m_fd);
}

bool ServerLog::Open(const std::string& path, std::string& error) {
    std::lock_guard lock(m_mutex);
    int fd = -1;
    bool owns = false;
    if (path == "-") {
        fd = STDOUT_FILENO;
    } else if (!path.empty()) {
        fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0640);
        if (fd < 0) {
            error = path + ": " + std::strerror(errno);
            return false;
        }
        owns = true;
    }
    // Reached only once the new descriptor is ready, so a failed Open() leaves the old log in use.
    // Standard output is not owned and so is not closed here.
    if (m_ownsFd) close(m_fd);
    m_path = path;
    m_fd = fd;
    m_ownsFd = owns;
    return true;
}

bool ServerLog::Reopen(std::string& error) {
    std::string path;
    {
        // Open() takes this mutex too and it is not recursive, so the lock must end before the
        // call.
        std::lock_guard lock(m_mutex);
        path = m_path;
    }
    return Open(path, error);
}

std::string ServerLog::Now() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    long millis = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

std::string ServerLog::Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Without the cast a byte such as 0xE9 could be negative, compare below 0x20 and be
        // escaped. As it is, bytes from 0x80 up pass unchanged and a quote becomes \x22.
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '"' || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void ServerLog::Access(std::string_view client, std::string_view method, std::string_view path,
                       std::string_view game, size_t entries, int status, long long microseconds) {
    // An absent game is a bare -, while a game really named - is quoted, so the two differ.
    std::string line = Now() + " " + std::string(client) + " " + Quote(method) + " " + Quote(path) + " " +
                       (game.empty() ? std::string("-") : Quote(game)) + " " + std::to_string(entries) + " " +
                       (status > 0 ? std::to_string(status) : std::string("-")) + " " +
                       std::to_string(microseconds) + "\n";
    std::lock_guard lock(m_mutex);
    if (m_fd < 0) return;
    // One write per line: with O_APPEND lines from several threads never mix.
    ssize_t written = write(m_fd, line.data(), line.size());
    (void)written;  // a full disk loses log lines, never answers
}

void ServerLog::Error(std::string_view text) {
    std::string line = Now() + " znscoreserver: " + std::string(text) + "\n";
    ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    (void)written;
}
