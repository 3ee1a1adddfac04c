#include "engine/core/ZnLargeChunk.h"

#include <new>
#include <stdexcept>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
bool ValidSize(std::size_t size) { return size >= 4096 && (size & (size - 1)) == 0; }
}  // namespace

void* AllocateLargeChunk(std::size_t size)
{
    if (!ValidSize(size))
        throw std::invalid_argument("AllocateLargeChunk: size must be a power of two of at least 4 KiB");
    void* chunk = ::operator new(size, std::align_val_t{size});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: where large pages are off or short, the chunk simply stays
    // in small pages.
    madvise(chunk, size, MADV_HUGEPAGE);
#endif
    return chunk;
}

void FreeLargeChunk(void* chunk, std::size_t size)
{
    if (chunk)
        ::operator delete(chunk, std::align_val_t{size});
}
