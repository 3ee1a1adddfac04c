// The particle pool: arenas that keep each effect's particles together, reuse
// in the order of freeing, and blocks that outlive their arena only as long
// as one of its slots is in use.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/ZnInifile.h"
#include "particles/ZnGenericEffect.h"
#include "particles/ZnParticlePool.h"
#include "particles/ZnParticleSystem.h"
#include "EffectFiles.h"

namespace {

constexpr std::size_t kSlot = 320;

std::uintptr_t BlockOf(void* slot) { return reinterpret_cast<std::uintptr_t>(slot) & ~std::uintptr_t{16383}; }

std::vector<void*> Take(ZnParticlePool& pool, ZnParticlePool::Arena* arena, int n)
{
    ZnParticlePool::Scope scope(pool, arena);
    std::vector<void*> slots;
    for (int i = 0; i < n; ++i)
        slots.push_back(pool.Allocate());
    return slots;
}

TEST(ParticlePool, FreedSlotsAreReusedInTheOrderTheyWereFreed)
{
    ZnParticlePool pool(kSlot);
    ZnParticlePool::Arena* arena = pool.NewArena();
    std::vector<void*> slots = Take(pool, arena, 10);
    for (int i = 0; i < 10; ++i)  // made in address order
        EXPECT_EQ(static_cast<char*>(slots[static_cast<size_t>(i)]), static_cast<char*>(slots[0]) + i * kSlot);
    for (int i = 0; i < 4; ++i)
        pool.Free(slots[static_cast<size_t>(i)]);
    EXPECT_EQ(Take(pool, arena, 4), std::vector<void*>(slots.begin(), slots.begin() + 4));
    for (void* slot : slots)
        pool.Free(slot);
    pool.ReleaseArena(arena);
}

TEST(ParticlePool, ArenasKeepTheirSlotsApart)
{
    ZnParticlePool pool(kSlot);
    ZnParticlePool::Arena* a = pool.NewArena();
    ZnParticlePool::Arena* b = pool.NewArena();
    std::vector<void*> fromA, fromB;
    for (int round = 0; round < 200; ++round) {  // taken in turns, several blocks each
        std::vector<void*> one = Take(pool, a, 1), other = Take(pool, b, 1);
        fromA.push_back(one[0]);
        fromB.push_back(other[0]);
    }
    std::set<std::uintptr_t> blocksA, blocksB;
    for (void* slot : fromA)
        blocksA.insert(BlockOf(slot));
    for (void* slot : fromB)
        blocksB.insert(BlockOf(slot));
    for (std::uintptr_t block : blocksA)
        EXPECT_EQ(blocksB.count(block), 0u);
    EXPECT_EQ(blocksA.size(), (200 + pool.SlotsPerBlock() - 1) / pool.SlotsPerBlock());
    EXPECT_EQ(ZnParticlePool::InUse(a), 200u);

    // A slot freed outside any scope goes back to its own arena.
    pool.Free(fromA[7]);
    EXPECT_EQ(ZnParticlePool::InUse(a), 199u);
    EXPECT_EQ(ZnParticlePool::InUse(b), 200u);
    EXPECT_EQ(Take(pool, a, 1)[0], fromA[7]);

    // Outside any scope, slots come from the shared arena, apart from both.
    void* shared = pool.Allocate();
    EXPECT_EQ(blocksA.count(BlockOf(shared)) + blocksB.count(BlockOf(shared)), 0u);
    pool.Free(shared);

    for (void* slot : fromA)
        pool.Free(slot);
    for (void* slot : fromB)
        pool.Free(slot);
    pool.ReleaseArena(a);
    pool.ReleaseArena(b);
    EXPECT_EQ(pool.InUse(), 0u);
}

TEST(ParticlePool, AReleasedArenaGivesItsBlocksBackWithItsLastSlot)
{
    ZnParticlePool pool(kSlot);
    ZnParticlePool::Arena* arena = pool.NewArena();
    std::vector<void*> slots = Take(pool, arena, 60);  // two blocks
    pool.ReleaseArena(arena);
    EXPECT_EQ(pool.SpareBlocks(), 0u);
    pool.Free(slots[0]);
    EXPECT_EQ(pool.SpareBlocks(), 0u);
    for (size_t i = 1; i < slots.size(); ++i)
        pool.Free(slots[i]);
    EXPECT_EQ(pool.SpareBlocks(), 2u);

    // The next arena takes those blocks instead of new memory.
    ZnParticlePool::Arena* next = pool.NewArena();
    std::vector<void*> again = Take(pool, next, 60);
    EXPECT_EQ(pool.SpareBlocks(), 0u);
    EXPECT_EQ(pool.ChunkCount(), 1u);
    for (void* slot : again)
        pool.Free(slot);
    pool.ReleaseArena(next);
    EXPECT_EQ(pool.SpareBlocks(), 2u);
}

// Effects that come and go, each spawning for a while: once the pool has held
// as many particles, no new memory is taken, and every slot comes back.
TEST(ParticlePool, EffectsComingAndGoingReuseTheirBlocks)
{
    ZnParticlePool& pool = ZnParticlePool::Particles();
    std::unique_ptr<ZnGenericEffect> definition(ZnParticleSystem::ReadEffect(
        ZnInifile(testfiles::Write("pool_fountain.ini",
                                  "[EFFECT_PARAMS]\nNumParticles=2\nEffectName=fountain\n"
                                  "[Particle1]\nEmitter=1\nLife=30\nEmitRate=1\nParticlesPerEmission=20\n"
                                  "ParticleToEmit=2\n"
                                  "[Particle2]\nLife=15\n")
                      .c_str())));
    ASSERT_TRUE(definition);
    const std::size_t before = pool.InUse();
    std::size_t chunks = 0;
    for (int round = 0; round < 20; ++round) {
        std::vector<std::unique_ptr<ZnGenericEffect>> running;
        for (int i = 0; i < 5; ++i) {
            running.emplace_back(definition->Copy());
            running.back()->Start(10 * i, 10);
        }
        for (int frame = 0; frame < 40; ++frame)
            for (auto& effect : running)
                effect->Update();
        if (round == 0)
            chunks = pool.ChunkCount();
        running.clear();
        EXPECT_EQ(pool.InUse(), before);
    }
    EXPECT_EQ(pool.ChunkCount(), chunks);
}

}  // namespace
