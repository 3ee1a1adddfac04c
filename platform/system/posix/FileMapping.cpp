#include "platform/system/posix/FileMapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/system/posix/HandleTable.h"

namespace {

// An open file or a mapping of one; each holds its own descriptor, so that
// closing the file leaves a mapping made from it usable.
struct KernelObject {
    enum class Kind { File, Mapping } kind = Kind::File;
    int fd = -1;
    std::uint64_t size = 0;  // a mapping's length

    ~KernelObject()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Never destroyed, like the views below: static objects may close handles
// and views while the program ends.
HandleTable<KernelObject>& Handles()
{
    static auto* handles = new HandleTable<KernelObject>;
    return *handles;
}

// Views by address, with their length, for UnmapViewOfFile.
struct Views {
    std::mutex mutex;
    std::map<const void*, size_t> lengths;
};

Views& MappedViews()
{
    static auto* views = new Views;
    return *views;
}

std::shared_ptr<KernelObject> Find(HANDLE handle, KernelObject::Kind kind)
{
    auto object = Handles().Find(handle);
    return object && object->kind == kind ? object : nullptr;
}

HANDLE Add(KernelObject::Kind kind, int fd, std::uint64_t size)
{
    auto object = std::make_unique<KernelObject>();
    object->kind = kind;
    object->fd = fd;
    object->size = size;
    return Handles().Add(std::move(object));
}

std::uint64_t Join(DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; }

}  // namespace

HANDLE ZnCreateFileUtf8(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD creation,
                        DWORD flags, HANDLE templateFile)
{
    return CreateFileA(path, access, share, security, creation, flags, templateFile);  // paths are bytes here
}

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creation, DWORD, HANDLE)
{
    if (!path || !*path || access != GENERIC_READ || creation != OPEN_EXISTING)
        return INVALID_HANDLE_VALUE;
    std::string native(path);
    for (char& c : native)
        if (c == '\\')
            c = '/';
    // O_NONBLOCK: opening a FIFO must not hang; only regular files are kept.
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return INVALID_HANDLE_VALUE;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return Add(KernelObject::Kind::File, fd, 0);
}

DWORD GetFileSize(HANDLE file, LPDWORD high)
{
    const auto object = Find(file, KernelObject::Kind::File);
    struct stat st {};
    if (!object || ::fstat(object->fd, &st) != 0) {
        if (high)
            *high = 0;
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (high)
        *high = static_cast<DWORD>(size >> 32);
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maxHigh, DWORD maxLow,
                          LPCSTR name)
{
    const auto object = Find(file, KernelObject::Kind::File);
    if (!object || protect != PAGE_READONLY || (name && *name))
        return nullptr;
    struct stat st {};
    if (::fstat(object->fd, &st) != 0)
        return nullptr;
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);
    std::uint64_t size = Join(maxHigh, maxLow);
    if (size == 0)
        size = fileSize;
    if (size == 0 || size > fileSize)  // a read-only mapping cannot grow the file
        return nullptr;
    const int fd = ::fcntl(object->fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    return Add(KernelObject::Kind::Mapping, fd, size);
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes)
{
    const auto object = Find(mapping, KernelObject::Kind::Mapping);
    if (!object || access != FILE_MAP_READ)
        return nullptr;
    const std::uint64_t offset = Join(offsetHigh, offsetLow);
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    if (offset % page != 0 || offset >= object->size)
        return nullptr;
    const std::uint64_t length = bytes == 0 ? object->size - offset : bytes;
    if (length > object->size - offset || length > SIZE_MAX)
        return nullptr;
    void* view = ::mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_PRIVATE, object->fd,
                        static_cast<off_t>(offset));
    if (view == MAP_FAILED)
        return nullptr;
    Views& views = MappedViews();
    std::lock_guard lock(views.mutex);
    views.lengths[view] = static_cast<size_t>(length);
    return view;
}

BOOL UnmapViewOfFile(LPCVOID view)
{
    size_t length = 0;
    {
        Views& views = MappedViews();
        std::lock_guard lock(views.mutex);
        auto it = views.lengths.find(view);
        if (it == views.lengths.end())
            return FALSE;
        length = it->second;
        views.lengths.erase(it);
    }
    return ::munmap(const_cast<void*>(view), length) == 0 ? TRUE : FALSE;
}

BOOL CloseHandle(HANDLE handle)
{
    return handle && handle != INVALID_HANDLE_VALUE && Handles().Remove(handle) ? TRUE : FALSE;
}
