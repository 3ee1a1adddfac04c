// ZnParticlePool: storage for objects of one size, taken from large blocks.
//
// Slots are handed out in address order from the newest block, and freed
// slots are reused before a new block is taken, so that objects made one
// after another lie one after another in memory and a steady stream of
// objects that are made and freed takes nothing from the general allocator.
// Blocks are kept until the pool is destroyed. Not locked: one thread only.
#pragma once

#include <cstddef>
#include <vector>

class ZnParticlePool {
public:
    ZnParticlePool(std::size_t slotSize, std::size_t slotsPerBlock);
    ~ZnParticlePool();
    ZnParticlePool(const ZnParticlePool&) = delete;
    ZnParticlePool& operator=(const ZnParticlePool&) = delete;

    void* Allocate();     // throws std::bad_alloc when no block can be had
    void Free(void* slot);  // a slot of this pool, or null

    std::size_t SlotSize() const { return m_slotSize; }
    std::size_t InUse() const { return m_inUse; }
    std::size_t BlockCount() const { return m_blocks.size(); }

    // The pool of ZnGenericParticle; it lives as long as the process.
    static ZnParticlePool& Particles();

private:
    struct FreeSlot {
        FreeSlot* next;
    };

    std::size_t m_slotSize;
    std::size_t m_slotsPerBlock;
    FreeSlot* m_free = nullptr;
    char* m_next = nullptr;  // the first never-used slot of the newest block
    char* m_end = nullptr;
    std::size_t m_inUse = 0;
    std::vector<void*> m_blocks;
};
