#include "particles/ZnParticlePool.h"

#include <new>

#include "particles/ZnGenericParticle.h"

namespace {
// Blocks start on a cache line, and slots are rounded to 16 bytes: a
// particle's record of 312 bytes takes exactly five lines.
constexpr std::align_val_t kBlockAlign{64};
constexpr std::size_t kAlign = 16;
std::size_t RoundUp(std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }
}  // namespace

ZnParticlePool::ZnParticlePool(std::size_t slotSize, std::size_t slotsPerBlock)
    : m_slotSize(RoundUp(slotSize < sizeof(FreeSlot) ? sizeof(FreeSlot) : slotSize)),
      m_slotsPerBlock(slotsPerBlock ? slotsPerBlock : 1)
{
}

ZnParticlePool::~ZnParticlePool()
{
    for (void* block : m_blocks)
        ::operator delete(block, kBlockAlign);
}

void* ZnParticlePool::Allocate()
{
    if (m_free) {
        FreeSlot* slot = m_free;
        m_free = slot->next;
        ++m_inUse;
        return slot;
    }
    if (m_next == m_end) {
        m_blocks.reserve(m_blocks.size() + 1);  // no block is lost if this throws
        char* block = static_cast<char*>(::operator new(m_slotSize * m_slotsPerBlock, kBlockAlign));
        m_blocks.push_back(block);
        m_next = block;
        m_end = block + m_slotSize * m_slotsPerBlock;
    }
    void* slot = m_next;
    m_next += m_slotSize;
    ++m_inUse;
    return slot;
}

void ZnParticlePool::Free(void* slot)
{
    if (!slot)
        return;
    FreeSlot* freed = static_cast<FreeSlot*>(slot);
    freed->next = m_free;
    m_free = freed;
    --m_inUse;
}

ZnParticlePool& ZnParticlePool::Particles()
{
    // Never destroyed: particles may still be deleted while the process ends
    // (a game's global application object outlives this library's statics).
    // About 80 KB a block.
    static ZnParticlePool* pool = new ZnParticlePool(sizeof(ZnGenericParticle), 256);
    return *pool;
}
