// ZnParticlePool: storage for objects of one size, in blocks that belong to
// arenas.
//
// Each running effect has an arena of its own, so that its particles lie
// together, away from those of other effects: the effect's walk over its
// list then goes through a few blocks of its own instead of the whole pool.
// Within an arena, freed slots are reused in the order they were freed, and
// a new block is taken only when no freed slot is left. Particles that die in
// the order they were made (one kind, one lifetime) are therefore made again
// in the same order, and the list keeps walking memory in address order.
//
// Blocks come from large chunks and go back to the pool when their arena is
// released and its last slot freed; they are kept for the next arena, so that
// effects that come and go take nothing from the general allocator once the
// pool has held as many particles before. Chunks are kept until the pool is
// destroyed. Not locked: one thread only.
//
// Under AddressSanitizer every slot that is not handed out is poisoned, so
// that a read or write of a deleted particle is reported (ZnPoison.h).
#pragma once

#include <cstddef>
#include <vector>

class ZnParticlePool {
public:
    class Arena;

    explicit ZnParticlePool(std::size_t slotSize);
    ~ZnParticlePool();
    ZnParticlePool(const ZnParticlePool&) = delete;
    ZnParticlePool& operator=(const ZnParticlePool&) = delete;

    // A slot from the current arena (see Scope), or from the pool's shared
    // arena outside any scope. Throws std::bad_alloc when no chunk can be had.
    void* Allocate();
    // A slot of this pool, from any arena, or null.
    void Free(void* slot);

    // A new, empty arena, and giving it up: its blocks come back to the pool
    // once its last slot is freed (at once when it holds none).
    Arena* NewArena();
    void ReleaseArena(Arena* arena);

    // Makes `arena` the current one while the scope lives (null: the shared
    // arena); scopes nest.
    class Scope {
    public:
        Scope(ZnParticlePool& pool, Arena* arena);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ZnParticlePool& m_pool;
        Arena* m_previous;
    };

    std::size_t SlotSize() const { return m_slotSize; }
    std::size_t SlotsPerBlock() const { return m_slotsPerBlock; }
    std::size_t InUse() const { return m_inUse; }
    // Slots in use in one arena.
    static std::size_t InUse(const Arena* arena);
    std::size_t ChunkCount() const { return m_chunks.size(); }
    std::size_t SpareBlocks() const { return m_spareCount; }

    // The pool of ZnGenericParticle; it lives as long as the process.
    static ZnParticlePool& Particles();

private:
    struct Block;
    struct FreeSlot;

    Block* TakeBlock();
    void Recycle(Arena* arena);
    static Block* BlockOf(void* slot);

    std::size_t m_slotSize;
    std::size_t m_slotsPerBlock;
    std::size_t m_inUse = 0;
    Block* m_spare = nullptr;  // blocks of released arenas, ready for others
    std::size_t m_spareCount = 0;
    char* m_chunkNext = nullptr;  // the first never-used block of the newest chunk
    char* m_chunkEnd = nullptr;
    std::vector<void*> m_chunks;
    Arena* m_shared;
    Arena* m_current;
};
