// Memory that a pool or a list keeps for reuse but that nobody may touch until
// it is handed out again. In builds with AddressSanitizer such memory is
// marked, so that a read or write of a freed particle or list node is
// reported ("use-after-poison") instead of passing unseen; in other builds the
// marks cost nothing. This is the one place that asks which build it is.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ZN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZN_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(ZN_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

// Marks `size` bytes at `p` as not to be touched / as usable again.
inline void ZnPoison(const volatile void* p, std::size_t size)
{
#if defined(ZN_ADDRESS_SANITIZER)
    ASAN_POISON_MEMORY_REGION(p, size);
#else
    (void)p;
    (void)size;
#endif
}

inline void ZnUnpoison(const volatile void* p, std::size_t size)
{
#if defined(ZN_ADDRESS_SANITIZER)
    ASAN_UNPOISON_MEMORY_REGION(p, size);
#else
    (void)p;
    (void)size;
#endif
}
