// Large chunks of memory for pools that a program walks every frame.
//
// A chunk is `size` bytes (a power of two, at least 4 KiB) starting on a
// multiple of `size`, so that a pool can find the block a slot lies in by
// masking its address. Where the system can, the chunk is backed by large
// pages: a walk over it then misses the address translation cache once a
// chunk instead of once every 4 KiB. Its bytes are not cleared.
#pragma once

#include <cstddef>

#include "engine/core/CoreExport.h"

// Throws std::bad_alloc when no memory can be had, std::invalid_argument for
// a size that is not a power of two of at least 4 KiB.
ZNCORE_API void* AllocateLargeChunk(std::size_t size);
// Frees a chunk of AllocateLargeChunk(size); null does nothing.
ZNCORE_API void FreeLargeChunk(void* chunk, std::size_t size);
