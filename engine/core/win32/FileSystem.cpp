// The file system and processes on Windows: wide paths, files replaced with
// ReplaceFileW (an existing file keeps its attributes and rights) or
// MoveFileExW after FlushFileBuffers, locks as named mutexes.
#include "engine/core/win32/Win32.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <cwctype>
#include <iterator>

#include "engine/core/FileSystem.h"
#include "engine/core/ZnFiles.h"
#include "engine/core/win32/WideText.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsFolderAttribute(DWORD a) { return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY); }

// A file handle that is closed when it goes.
struct File {
    HANDLE h;
    explicit File(HANDLE handle) : h(handle) {}
    ~File()
    {
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool Open() const { return h != INVALID_HANDLE_VALUE; }
};

// A regular file on a disk (no folder, device or pipe).
bool IsDiskFile(HANDLE h)
{
    BY_HANDLE_FILE_INFORMATION info;
    return ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The final path of an existing file, links followed; empty on failure.
std::wstring FinalPath(const std::wstring& path)
{
    File f(::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!f.Open())
        return std::wstring();
    wchar_t buffer[MAX_PATH * 4];
    const DWORD n = ::GetFinalPathNameByHandleW(f.h, buffer, static_cast<DWORD>(std::size(buffer)),
                                                FILE_NAME_NORMALIZED);
    if (n == 0 || n >= std::size(buffer))
        return std::wstring();
    return std::wstring(buffer, n);
}

// The full path, with "\\" separators and a drive. ReplaceFileW wants it:
// Wine's refuses a path rooted with "/" and no drive ("/saves/game.ini").
std::wstring FullPath(const std::wstring& path)
{
    std::wstring full(MAX_PATH * 4, L'\0');
    const DWORD n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size())
        return std::wstring();
    full.resize(n);
    return full;
}

bool WriteAll(HANDLE h, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(h, bytes.data() + done, piece, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

}  // namespace

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries)
{
    std::wstring pattern = WideFromUtf8(folder.empty() ? std::string(".") : folder);
    if (pattern.back() != L'/' && pattern.back() != L'\\')
        pattern += L'\\';
    const std::wstring base = pattern;
    pattern += L'*';
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;  // an empty folder (no "." on a drive's root)
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        FolderEntry e;
        e.name = Utf8FromWide(name);
        e.isLink = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        DWORD attributes = found.dwFileAttributes;
        if (e.isLink)  // what the link leads to
            attributes = ::GetFileAttributesW((base + name).c_str());
        e.isFolder = IsFolderAttribute(attributes);
        e.isFile = attributes != INVALID_FILE_ATTRIBUTES && !e.isFolder &&
                   !(attributes & FILE_ATTRIBUTE_DEVICE);
        entries.push_back(std::move(e));
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return true;
}

bool PathExistsNoFollow(const std::string& path)
{
    return ::GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
    File f(::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size;
    if (!f.Open() || !IsDiskFile(f.h) || !::GetFileSizeEx(f.h, &size) ||
        static_cast<unsigned long long>(size.QuadPart) > maxBytes)
        return false;
    bytes.reserve(static_cast<size_t>(size.QuadPart));
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(f.h, buffer, sizeof buffer, &n, nullptr)) {
            bytes.clear();
            return false;
        }
        if (n == 0)
            return true;
        if (bytes.size() + n > maxBytes) {  // grew while we read
            bytes.clear();
            return false;
        }
        bytes.append(buffer, n);
    }
}

constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool ReplaceFileAtomically(const std::string& path, const std::string& bytes)
{
    const std::wstring target = FullPath(WideFromUtf8(path));
    if (target.empty())
        return false;
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool existed = attributes != INVALID_FILE_ATTRIBUTES;
    if (existed && IsFolderAttribute(attributes))
        return false;
    // A file made read-only is left as it is (a rename would replace it).
    if (existed && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    if (existed) {
        File check(::CreateFileW(target.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!check.Open() || !IsDiskFile(check.h))
            return false;
    }

    const size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
    const std::wstring name = slash == std::wstring::npos ? target : target.substr(slash + 1);
    static std::atomic<unsigned> counter{0};
    std::wstring temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        wchar_t suffix[64];
        std::swprintf(suffix, std::size(suffix), L".%lu.%u.tmp", ::GetCurrentProcessId(), counter++);
        temp = folder + L"." + name + suffix;
        h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool ok = WriteAll(h, bytes) && ::FlushFileBuffers(h);
    if (!::CloseHandle(h))
        ok = false;
    // One rename puts the new file in the old one's place: a crash or a kill
    // leaves the old file or the new one. (ReplaceFileW takes several steps;
    // under Wine, a writer killed within them left an empty file.) The new
    // file takes the old one's attributes; its rights are the folder's.
    if (ok && existed && (attributes & kKeptAttributes))
        ::SetFileAttributesW(temp.c_str(), attributes & kKeptAttributes);
    // A reader that has the old file open for a moment (another process
    // reading it without the lock, a virus scanner, an indexer) makes the
    // rename fail with a sharing error: try again for up to a second.
    for (int attempt = 0; ok; ++attempt) {
        if (::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            break;
        const DWORD error = ::GetLastError();
        const bool passing = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                             error == ERROR_LOCK_VIOLATION;
        if (!passing || attempt == 100)
            ok = false;
        else
            ::Sleep(10);
    }
    if (!ok)
        ::DeleteFileW(temp.c_str());
    return ok;
}

bool IsUsableFile(const std::string& path, bool forWriting)
{
    const DWORD access = forWriting ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ;
    File f(::CreateFileW(WideFromUtf8(path).c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
    return f.Open() && IsDiskFile(f.h);
}

std::string FollowLinks(const std::string& path)
{
    const std::wstring wide = WideFromUtf8(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    std::wstring final = FinalPath(wide);
    if (final.rfind(L"\\\\?\\", 0) == 0)
        final.erase(0, 4);  // the "\\?\" prefix GetFinalPathNameByHandleW puts first
    return final.empty() ? std::string() : Utf8FromWide(final);
}

long CurrentProcessId() { return static_cast<long>(::GetCurrentProcessId()); }

FileStamp StampOf(const std::string& path)
{
    FileStamp s;
    File f(::CreateFileW(WideFromUtf8(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    FILE_BASIC_INFO basic;
    if (!f.Open() || !::GetFileInformationByHandle(f.h, &info))
        return s;
    s.present = true;
    s.device = info.dwVolumeSerialNumber;
    s.file = static_cast<unsigned long long>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    s.size = static_cast<long long>(static_cast<unsigned long long>(info.nFileSizeHigh) << 32 | info.nFileSizeLow);
    const auto ticks = [](const FILETIME& t) {
        return static_cast<long long>(static_cast<unsigned long long>(t.dwHighDateTime) << 32 | t.dwLowDateTime);
    };
    s.modifiedNs = ticks(info.ftLastWriteTime) * 100;
    if (::GetFileInformationByHandleEx(f.h, FileBasicInfo, &basic, sizeof basic))
        s.changedNs = basic.ChangeTime.QuadPart * 100;
    return s;
}

bool ProcessIsRunning(long pid)
{
    if (pid <= 0)
        return false;
    HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED;  // there, but not ours to look at
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

// A named mutex per file: the name comes from the file's full path (letter
// case folded, as the file system compares names), so every holder of the
// same file, in any process of the session, waits for the others; a killed
// holder's mutex is released by the system (its next owner learns that it was
// abandoned, and goes ahead as the file on disk is whole either way).
ZnFileLock::ZnFileLock(const char* path)
{
    const std::string file = ResolvePath(path).str();
    if (file.empty())
        return;
    const std::wstring full = FullPath(WideFromUtf8(file));
    if (full.empty())
        return;
    unsigned long long hash = 1469598103934665603ull;  // FNV-1a over the folded path
    for (wchar_t c : full) {
        if (c == L'/')
            c = L'\\';
        c = static_cast<wchar_t>(std::towlower(c));
        hash = (hash ^ static_cast<unsigned long long>(c)) * 1099511628211ull;
    }
    wchar_t name[64];
    std::swprintf(name, std::size(name), L"Local\\ZnFileLock-%016llx", hash);
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name);
    if (!mutex)
        return;  // no locks: the caller goes ahead as before
    const DWORD waited = ::WaitForSingleObject(mutex, INFINITE);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        ::CloseHandle(mutex);
        return;
    }
    m_handle = static_cast<long long>(reinterpret_cast<std::intptr_t>(mutex));
}

ZnFileLock::~ZnFileLock()
{
    if (m_handle == -1)
        return;
    HANDLE mutex = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(m_handle));
    ::ReleaseMutex(mutex);
    ::CloseHandle(mutex);
}
