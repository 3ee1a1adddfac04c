#include "particles/ZnParticlePool.h"

#include <cassert>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "engine/core/ZnLargeChunk.h"
#include "engine/core/ZnPoison.h"
#include "particles/ZnGenericParticle.h"

namespace {
// A block is 16 KiB: a header line and 51 particles of 320 bytes (a record of
// 312 bytes, rounded to 16, is exactly five cache lines). Blocks start on
// their own size, so that a slot finds its block by masking its address;
// chunks of 128 blocks start on 2 MiB, in large pages where the system has
// them (a walk then rarely misses the address translation cache).
constexpr std::size_t kBlockSize = 16 * 1024;
constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kBlocksPerChunk = 128;
constexpr std::size_t kChunkSize = kBlockSize * kBlocksPerChunk;
constexpr std::size_t kAlign = 16;
std::size_t RoundUp(std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }
}  // namespace

struct ZnParticlePool::Block {
    Arena* owner;
    Block* next;  // among the owner's blocks, or among the spare ones
};

struct ZnParticlePool::FreeSlot {
    FreeSlot* next;
};

class ZnParticlePool::Arena {
public:
    explicit Arena(ZnParticlePool* owner) : pool(owner) {}

    ZnParticlePool* pool;
    Block* blocks = nullptr;
    char* next = nullptr;  // the first never-used slot of the newest block
    char* end = nullptr;
    // Freed slots, oldest first: reused in the order they were freed.
    FreeSlot* freeHead = nullptr;
    FreeSlot* freeTail = nullptr;
    std::size_t inUse = 0;
    bool released = false;
};

ZnParticlePool::ZnParticlePool(std::size_t slotSize)
    : m_slotSize(RoundUp(slotSize < sizeof(FreeSlot) ? sizeof(FreeSlot) : slotSize)),
      m_slotsPerBlock((kBlockSize - kHeaderSize) / m_slotSize)
{
    if (slotSize > kBlockSize - kHeaderSize)
        throw std::length_error("ZnParticlePool: slot larger than a block");
    m_shared = new Arena(this);
    m_current = nullptr;
}

ZnParticlePool::~ZnParticlePool()
{
    delete m_shared;
    for (void* chunk : m_chunks) {
        ZnUnpoison(chunk, kChunkSize);
        FreeLargeChunk(chunk, kChunkSize);
    }
}

ZnParticlePool::Block* ZnParticlePool::BlockOf(void* slot)
{
    return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(slot) & ~std::uintptr_t{kBlockSize - 1});
}

ZnParticlePool::Block* ZnParticlePool::TakeBlock()
{
    static_assert(sizeof(Block) <= kHeaderSize);
    if (m_spare) {
        Block* block = m_spare;
        m_spare = block->next;
        --m_spareCount;
        return block;
    }
    if (m_chunkNext == m_chunkEnd) {
        m_chunks.reserve(m_chunks.size() + 1);  // no chunk is lost if this throws
        char* chunk = static_cast<char*>(AllocateLargeChunk(kChunkSize));
        m_chunks.push_back(chunk);
        m_chunkNext = chunk;
        m_chunkEnd = chunk + kChunkSize;
    }
    Block* block = reinterpret_cast<Block*>(m_chunkNext);
    m_chunkNext += kBlockSize;
    // No slot of a new block is handed out yet (a spare block's slots are
    // all free, and poisoned already).
    ZnPoison(reinterpret_cast<char*>(block) + kHeaderSize, kBlockSize - kHeaderSize);
    return block;
}

void* ZnParticlePool::Allocate()
{
    Arena* arena = m_current ? m_current : m_shared;
    void* slot;
    if (FreeSlot* reused = arena->freeHead) {
        ZnUnpoison(reused, m_slotSize);
        arena->freeHead = reused->next;
        if (!arena->freeHead)
            arena->freeTail = nullptr;
        slot = reused;
    } else {
        if (arena->next == arena->end) {
            Block* block = TakeBlock();
            block->owner = arena;
            block->next = arena->blocks;
            arena->blocks = block;
            arena->next = reinterpret_cast<char*>(block) + kHeaderSize;
            arena->end = arena->next + m_slotsPerBlock * m_slotSize;
        }
        slot = arena->next;
        arena->next += m_slotSize;
        ZnUnpoison(slot, m_slotSize);
    }
    ++arena->inUse;
    ++m_inUse;
    return slot;
}

void ZnParticlePool::Free(void* slot)
{
    if (!slot)
        return;
    Arena* arena = BlockOf(slot)->owner;
    assert(arena->pool == this && arena->inUse > 0);
    FreeSlot* freed = static_cast<FreeSlot*>(slot);
    freed->next = nullptr;
    if (FreeSlot* tail = arena->freeTail) {
        // Freed slots are poisoned: only the pool touches them, to link them.
        ZnUnpoison(tail, sizeof(FreeSlot));
        tail->next = freed;
        ZnPoison(tail, sizeof(FreeSlot));
    } else {
        arena->freeHead = freed;
    }
    arena->freeTail = freed;
    ZnPoison(freed, m_slotSize);
    --arena->inUse;
    --m_inUse;
    if (arena->released && arena->inUse == 0)
        Recycle(arena);
}

ZnParticlePool::Arena* ZnParticlePool::NewArena() { return new Arena(this); }

void ZnParticlePool::ReleaseArena(Arena* arena)
{
    if (!arena || arena == m_shared)
        return;
    arena->released = true;
    if (arena->inUse == 0)
        Recycle(arena);
}

void ZnParticlePool::Recycle(Arena* arena)
{
    assert(arena != m_current);
    while (Block* block = arena->blocks) {
        arena->blocks = block->next;
        block->owner = nullptr;
        block->next = m_spare;
        m_spare = block;
        ++m_spareCount;
    }
    delete arena;
}

std::size_t ZnParticlePool::InUse(const Arena* arena) { return arena ? arena->inUse : 0; }

ZnParticlePool::Scope::Scope(ZnParticlePool& pool, Arena* arena) : m_pool(pool), m_previous(pool.m_current)
{
    pool.m_current = arena;
}

ZnParticlePool::Scope::~Scope() { m_pool.m_current = m_previous; }

ZnParticlePool& ZnParticlePool::Particles()
{
    // Never destroyed: particles may still be deleted while the process ends
    // (a game's global application object outlives this library's statics).
    static ZnParticlePool* pool = new ZnParticlePool(sizeof(ZnGenericParticle));
    return *pool;
}
