#include "engine/core/ZnFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <signal.h>
#include <string_view>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

CSECTION ZnFile::g_cs;

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Text without the NUL bytes a ZnString may carry past its C string.
std::string Text(const char* s)
{
    return s ? std::string(s) : std::string();
}

// Case-insensitive order, byte order among names that differ only in case.
bool NameLess(const std::string& a, const std::string& b)
{
    const int c = ::strcasecmp(a.c_str(), b.c_str());
    return c != 0 ? c < 0 : a < b;
}

// The entry of `folder` that equals `name` without regard to case, first in
// byte order; empty when there is none.
std::string FindEntryNoCase(const std::string& folder, const std::string& name)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::string();
    std::string best;
    while (dirent* e = ::readdir(dir)) {
        if (::strcasecmp(e->d_name, name.c_str()) != 0)
            continue;
        if (best.empty() || std::string(e->d_name) < best)
            best = e->d_name;
    }
    ::closedir(dir);
    return best;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

ZnString ResolvePath(const char* path)
{
    std::string p = Text(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.empty() || Exists(p))
        return ZnString(p);

    const bool absolute = p[0] == '/';
    std::string done = absolute ? "/" : "";
    size_t at = absolute ? 1 : 0;
    bool searching = true;
    while (at < p.size()) {
        size_t slash = p.find('/', at);
        if (slash == std::string::npos)
            slash = p.size();
        std::string part = p.substr(at, slash - at);
        const bool more = slash < p.size();
        at = slash + 1;
        if (part.empty()) {  // "//": one separator is enough
            continue;
        }
        if (searching && part != "." && part != ".." && !Exists(done + part)) {
            const std::string match = FindEntryNoCase(done, part);
            if (match.empty())
                searching = false;  // nothing below a missing folder exists
            else
                part = match;
        }
        done += part;
        if (more)
            done += '/';
    }
    return ZnString(done);
}

bool exists(const char* path)
{
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0;
}

bool IsRelativePath(const char* path)
{
    if (!path || !*path)
        return true;
    if (IsSeparator(path[0]))
        return false;
    const unsigned char c = static_cast<unsigned char>(path[0]);
    return !(((c | 0x20) >= 'a' && (c | 0x20) <= 'z') && path[1] == ':');
}

ZnString ExtractDirectory(const char* path)
{
    const std::string p = Text(path);
    const size_t last = p.find_last_of("/\\");
    return last == std::string::npos ? ZnString() : ZnString(p.substr(0, last + 1));
}

ZnString ExtractFileNameAndExt(const char* path)
{
    const std::string p = Text(path);
    const size_t last = p.find_last_of("/\\");
    return ZnString(last == std::string::npos ? p : p.substr(last + 1));
}

bool MatchesPattern(const char* name, const char* pattern)
{
    return ::fnmatch(pattern ? pattern : "", name ? name : "", FNM_CASEFOLD) == 0;
}

namespace {

void CollectFiles(const std::string& shownFolder, const std::string& diskFolder, const char* pattern,
                  bool recursive, std::vector<ZnString>& out)
{
    DIR* dir = ::opendir(diskFolder.empty() ? "." : diskFolder.c_str());
    if (!dir)
        return;
    std::vector<std::string> files, folders;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        const std::string full = diskFolder + name;
        if (::stat(full.c_str(), &st) != 0)
            continue;
        if (S_ISREG(st.st_mode) && MatchesPattern(name.c_str(), pattern)) {
            files.push_back(name);
        } else if (recursive && S_ISDIR(st.st_mode)) {
            struct stat link;
            if (::lstat(full.c_str(), &link) == 0 && S_ISDIR(link.st_mode))
                folders.push_back(name);
        }
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end(), NameLess);
    std::sort(folders.begin(), folders.end(), NameLess);
    for (const std::string& f : files)
        out.push_back(ZnString(shownFolder + f));
    for (const std::string& f : folders)
        CollectFiles(shownFolder + f + "/", diskFolder + f + "/", pattern, true, out);
}

std::string WithSeparator(std::string folder)
{
    if (!folder.empty() && !IsSeparator(folder.back()))
        folder += '/';
    return folder;
}

}  // namespace

std::vector<ZnString> FindFiles(const char* folder, const char* pattern, bool recursive)
{
    std::vector<ZnString> out;
    const std::string shown = WithSeparator(Text(folder));
    const std::string disk = WithSeparator(ResolvePath(shown.c_str()).str());
    CollectFiles(shown, disk, pattern, recursive, out);
    return out;
}

// What the operating system does for files and processes, kept together.
namespace {

// A descriptor for reading `path` when it is a regular file; -1 otherwise.
// Opened without waiting: a FIFO would block open() until a writer comes.
int OpenRegularFileForReading(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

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

bool ProcessIsRunning(long pid)
{
    if (pid <= 0 || pid > INT_MAX)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The file is replaced by rename, so a lock on it only counts while the path
// still names the locked file: after waiting, check, and start again on the
// new file when another holder replaced it meanwhile. A missing file has
// nothing to lock: its folder is locked while it stays missing.
ZnFileLock::ZnFileLock(const char* path)
{
    const std::string file = ResolvePath(path).str();
    if (file.empty())
        return;
    std::string folder = ExtractDirectory(file.c_str()).str();
    if (folder.empty())
        folder = ".";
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

namespace {

bool AllDigits(std::string_view s)
{
    return !s.empty() && s.size() <= 10 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Removes ".NAME.<pid>.<n>.tmp" files in `folder` whose writer is gone.
void RemoveStaleTempFiles(const std::string& folder, const std::string& name)
{
    const std::string prefix = "." + name + ".";
    const std::string_view suffix = ".tmp";
    std::vector<std::string> stale;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    while (dirent* e = ::readdir(dir)) {
        const std::string_view entry = e->d_name;
        if (entry.size() <= prefix.size() + suffix.size() || !entry.starts_with(prefix) || !entry.ends_with(suffix))
            continue;
        const std::string_view middle = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
        const size_t dot = middle.find('.');
        if (dot == std::string_view::npos || !AllDigits(middle.substr(0, dot)) || !AllDigits(middle.substr(dot + 1)))
            continue;
        if (!ProcessIsRunning(std::stol(std::string(middle.substr(0, dot)))))
            stale.emplace_back(entry);
    }
    ::closedir(dir);
    for (const std::string& entry : stale)
        ::unlink((folder + entry).c_str());
}

}  // namespace

bool ReadWholeFile(const char* path, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
    const int fd = OpenRegularFileForReading(ResolvePath(path).str());
    if (fd < 0)
        return false;
    struct stat st;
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
    if (!ok)
        bytes.clear();
    return ok;
}

namespace {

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

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool WriteFileAtomically(const char* path, const std::string& bytes)
{
    std::string target = ResolvePath(path).str();
    if (target.empty())
        return false;
    struct stat st;
    const bool existed = ::stat(target.c_str(), &st) == 0;
    if (existed && !S_ISREG(st.st_mode))
        return false;
    struct stat link;
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* real = ::realpath(target.c_str(), nullptr);
        if (!real)
            return false;
        target = real;
        std::free(real);
    }

    const std::string folder = ExtractDirectory(target.c_str()).str();
    const std::string name = ExtractFileNameAndExt(target.c_str()).str();
    RemoveStaleTempFiles(folder, name);
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", static_cast<long>(::getpid()), counter++);
        temp = folder + "." + name + suffix;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    bool ok = WriteAll(fd, bytes);
    if (ok && existed)
        ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    if (ok)
        ok = ::fsync(fd) == 0;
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

ZnFile::ZnFile(const char* path, bool forWriting)
    : m_path(ResolvePath(path)), m_forWriting(forWriting)
{
}

bool ZnFile::IsValid() const
{
    struct stat st;
    if (::stat(m_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return ::access(m_path.c_str(), m_forWriting ? (R_OK | W_OK) : R_OK) == 0;
}
