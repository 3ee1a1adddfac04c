// Under AddressSanitizer (this program is built only then): a deleted
// particle and a removed list node are poisoned, so that touching them is
// reported, while what is handed out again is usable. Without the poisoning
// the pool and the list would hide such faults from every test run under the
// sanitizer.
#include <gtest/gtest.h>

#include "engine/core/LIST.h"
#include "particles/ZnGenericEffect.h"
#include "particles/ZnGenericParticle.h"
#include "particles/ZnParticlePool.h"

namespace {

// The compiler must not see that the read is of freed memory and drop it.
template <class T>
T Read(const volatile T* p)
{
    return *p;
}

TEST(PoisonDeathTest, ADeletedParticleIsReportedWhenRead)
{
    EXPECT_DEATH(
        {
            auto* particle = new ZnGenericParticle;
            particle->Life = 5;
            delete particle;
            volatile int life = Read(&particle->Life);
            (void)life;
        },
        "use-after-poison");
}

TEST(PoisonDeathTest, AParticleDeletedByItsEffectIsReportedWhenRead)
{
    EXPECT_DEATH(
        {
            ZnGenericEffect effect;
            auto* kind = new ZnGenericParticle;
            kind->Emitter = true;
            kind->Life = 0;  // dies at its first update
            effect.AddParticleKind(kind);
            effect.Start(0, 0);
            auto* live = ZnGenericParticle::From(effect.LiveParticles().GetHead());
            effect.Update();  // dead
            effect.Update();  // removed and deleted
            volatile bool dead = Read(&live->Dead);
            (void)dead;
        },
        "use-after-poison");
}

TEST(PoisonDeathTest, ARemovedListNodeIsReportedWhenWalked)
{
    EXPECT_DEATH(
        {
            LIST<int> list;
            list.AddTail(1);
            POSITION removed = list.AddTail(2);
            list.AddTail(3);
            list.RemoveAt(removed);
            volatile int value = list.GetNext(removed);
            (void)value;
        },
        "use-after-poison");
}

// What is handed out again, and what was never handed out, is usable.
TEST(Poison, ReusedSlotsAndNodesAreUsable)
{
    ZnParticlePool pool(sizeof(ZnGenericParticle));
    void* first = pool.Allocate();
    pool.Free(first);
    void* again = pool.Allocate();
    EXPECT_EQ(again, first);
    static_cast<ZnGenericParticle*>(again)->Life = 1;  // no report
    for (int i = 0; i < 200; ++i)  // into a second block
        static_cast<ZnGenericParticle*>(pool.Allocate())->Age = i;
    LIST<int> list;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 40; ++i)
            list.AddTail(i);
        int sum = 0;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            sum += list.GetNext(pos);
        EXPECT_EQ(sum, 780);
        list.RemoveAll();
    }
}

}  // namespace
