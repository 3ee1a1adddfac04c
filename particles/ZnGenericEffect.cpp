#include "particles/ZnGenericEffect.h"

#include <cstdint>
#include <vector>

#include "particles/ZnGenericParticle.h"
#include "particles/ZnParticleShapes.h"

// Every walk below reads the list's count first and visits exactly that many
// entries, taking the next entry before working on the current one: the
// current entry may be removed, and entries appended during the walk are not
// visited by it.

namespace {

bool IsEmitter(ZnParticle* p)
{
    if (ZnGenericParticle* g = ZnGenericParticle::From(p))
        return g->Emitter;
    bool emitter = false;
    p->GetBool(ZnParticleFlag::Emitter, emitter);
    return emitter;
}

bool IsDead(ZnParticle* p)
{
    if (ZnGenericParticle* g = ZnGenericParticle::From(p))
        return g->Dead;
    bool dead = false;
    p->GetBool(ZnParticleFlag::Dead, dead);
    return dead;
}

void Place(ZnParticle* p, double x, double y)
{
    if (ZnGenericParticle* g = ZnGenericParticle::From(p)) {
        g->X = x;
        g->Y = y;
    } else {
        p->SetDouble(ZnParticleReal::X, x);
        p->SetDouble(ZnParticleReal::Y, y);
    }
}

// How many particles ahead of the one being updated the walk asks for memory.
constexpr int kPrefetchDistance = 16;

// The part of a particle that its update reads and writes: the first four
// cache lines of its record (the emission fields after them are read only by
// Spawn, on the emitted kind).
void PrefetchForUpdate(const ZnGenericParticle* p)
{
    const char* bytes = reinterpret_cast<const char*>(p);
    __builtin_prefetch(bytes, 0);
    __builtin_prefetch(bytes + 64, 1);
    __builtin_prefetch(bytes + 128, 1);
    __builtin_prefetch(bytes + 192, 1);
}

}  // namespace

ZnGenericEffect::~ZnGenericEffect()
{
    DeleteAll(m_live);
    DeleteAll(m_kinds);
    ZnParticlePool::Particles().ReleaseArena(m_arena);
}

ZnParticlePool::Arena* ZnGenericEffect::OwnArena()
{
    if (!m_arena)
        m_arena = ZnParticlePool::Particles().NewArena();
    return m_arena;
}

void ZnGenericEffect::DeleteAll(LIST<ZnParticle*>& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

ZnParticle* ZnGenericEffect::Kind(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_kinds.GetCount()))
        return nullptr;
    return m_kinds.GetAt(m_kinds.FindIndex(index));
}

void ZnGenericEffect::SetCustomShape(int index)
{
    if (index == -1)
        return;
    ZnTiledOverlay* shape = ZnParticleShapes::CustomShape(index);
    if (!shape)  // beyond the custom shapes: nothing to give
        return;
    const int count = static_cast<int>(m_kinds.GetCount());
    POSITION pos = m_kinds.GetHeadPosition();
    for (int i = 0; i < count; ++i) {
        ZnParticle* kind = m_kinds.GetNext(pos);
        if (ZnGenericParticle* g = ZnGenericParticle::From(kind)) {
            if (g->UseCustomShape)
                g->ShapeOverlay = shape;
        } else {
            bool custom = false;
            if (kind->GetBool(ZnParticleFlag::UseCustomShape, custom) && custom)
                kind->SetShape(shape);
        }
    }
}

void ZnGenericEffect::Start(int x, int y)
{
    ZnParticlePool::Scope scope(ZnParticlePool::Particles(), OwnArena());
    const int count = static_cast<int>(m_kinds.GetCount());
    POSITION pos = m_kinds.GetHeadPosition();
    for (int i = 0; i < count; ++i) {
        ZnParticle* kind = m_kinds.GetNext(pos);
        if (!IsEmitter(kind))
            continue;
        Place(kind, x, y);
        AddParticle(kind->Copy());
    }
}

void ZnGenericEffect::MoveTo(int x, int y)
{
    const int count = static_cast<int>(m_live.GetCount());
    POSITION pos = m_live.GetHeadPosition();
    for (int i = 0; i < count; ++i) {
        ZnParticle* p = m_live.GetNext(pos);
        if (IsEmitter(p))
            Place(p, x, y);
    }
}

ZnGenericEffect* ZnGenericEffect::Copy()
{
    auto* copy = new ZnGenericEffect;
    ZnParticlePool::Scope scope(ZnParticlePool::Particles(), copy->OwnArena());
    const int live = static_cast<int>(m_live.GetCount());
    POSITION pos = m_live.GetHeadPosition();
    for (int i = 0; i < live; ++i)
        copy->AddParticle(m_live.GetNext(pos)->Copy());
    const int kinds = static_cast<int>(m_kinds.GetCount());
    pos = m_kinds.GetHeadPosition();
    for (int i = 0; i < kinds; ++i)
        copy->AddParticleKind(m_kinds.GetNext(pos)->Copy());
    copy->m_name = m_name;
    return copy;
}

void ZnGenericEffect::Update()
{
    // What the particles spawn comes from this effect's own arena.
    ZnParticlePool::Scope scope(ZnParticlePool::Particles(), OwnArena());
    if (m_foreignLive == 0) {
        // Only generic particles: their OnDeath does nothing and an update
        // touches no other particle, so one walk that deletes the dead and
        // updates the rest (a few at a time, in order) does exactly what the
        // two walks below do, with one pass over memory instead of two.
        const int count = static_cast<int>(m_live.GetCount());
        POSITION pos = m_live.GetHeadPosition();
        // A list walk waits for each particle's memory in turn: ask for the
        // memory of a particle some way ahead, so that it arrives while the
        // ones before it are updated. `ahead` only ever passes entries that
        // this walk has not reached, and only the current one is removed.
        POSITION ahead = pos;
        for (int i = 0; i < kPrefetchDistance && ahead; ++i)
            m_live.GetNext(ahead);
        ZnGenericParticle* group[ZnGenericParticle::kGroupSize];
        int grouped = 0;
        for (int i = 0; i < count; ++i) {
            if (ahead)
                PrefetchForUpdate(static_cast<ZnGenericParticle*>(m_live.GetNext(ahead)));
            POSITION current = pos;
            auto* p = static_cast<ZnGenericParticle*>(m_live.GetNext(pos));
            if (p->Dead) {
                m_live.RemoveAt(current);
                delete p;
                continue;
            }
            group[grouped++] = p;
            if (grouped == ZnGenericParticle::kGroupSize) {
                ZnGenericParticle::UpdateGroup(group, grouped, this);
                grouped = 0;
            }
        }
        ZnGenericParticle::UpdateGroup(group, grouped, this);
        return;
    }

    // Walk 1: the dead hear of their death and go.
    int count = static_cast<int>(m_live.GetCount());
    POSITION pos = m_live.GetHeadPosition();
    for (int i = 0; i < count; ++i) {
        POSITION current = pos;
        ZnParticle* p = m_live.GetNext(pos);
        if (!IsDead(p))
            continue;
        p->OnDeath();
        m_live.RemoveAt(current);
        if (!ZnGenericParticle::From(p))
            --m_foreignLive;
        delete p;
    }
    // Walk 2: the rest advance; what they spawn waits for the next frame.
    count = static_cast<int>(m_live.GetCount());
    pos = m_live.GetHeadPosition();
    for (int i = 0; i < count; ++i)
        m_live.GetNext(pos)->Update(this);
}

void ZnGenericEffect::DrawTo(void* target)
{
    const int count = static_cast<int>(m_live.GetCount());
    POSITION pos = m_live.GetHeadPosition();
    for (int i = 0; i < count; ++i)
        m_live.GetNext(pos)->DrawTo(target);
}

void ZnGenericEffect::Stop()
{
    DeleteAll(m_live);
    m_foreignLive = 0;
}

void ZnGenericEffect::Clear()
{
    Stop();
    DeleteAll(m_kinds);
}

void ZnGenericEffect::AddParticleKind(ZnParticle* kind)
{
    if (kind)
        m_kinds.AddTail(kind);
}

void ZnGenericEffect::AddParticle(ZnParticle* particle)
{
    if (!particle)
        return;
    if (Room() <= 0) {
        delete particle;
        return;
    }
    m_live.AddTail(particle);
    if (!ZnGenericParticle::From(particle))
        ++m_foreignLive;
}

void ZnGenericEffect::ResolveKinds()
{
    // The kinds by number, for ParticleToEmit (1 .. N).
    const int count = static_cast<int>(m_kinds.GetCount());
    std::vector<ZnGenericParticle*> byNumber;
    byNumber.reserve(static_cast<size_t>(count));
    POSITION pos = m_kinds.GetHeadPosition();
    for (int i = 0; i < count; ++i)
        byNumber.push_back(ZnGenericParticle::From(m_kinds.GetNext(pos)));

    for (ZnGenericParticle* kind : byNumber) {
        if (!kind)
            continue;
        if (kind->Emitter || kind->EmitOnDeath) {
            const int n = kind->ParticleToEmit;
            kind->EmitKind = n >= 1 && n <= count ? byNumber[static_cast<size_t>(n - 1)] : nullptr;
        }
        if (kind->UseCustomShape)
            kind->ShapeOverlay = ZnParticleShapes::CustomShape(kind->CustomShape);
        else if (kind->UseDefaultShape)
            kind->ShapeOverlay = ZnParticleShapes::BuiltinShape(kind->Shape);
        else
            kind->ShapeOverlay = nullptr;
    }
}

void ZnGenericEffect::ForgetCustomShapes()
{
    for (LIST<ZnParticle*>* list : {&m_kinds, &m_live}) {
        const int count = static_cast<int>(list->GetCount());
        POSITION pos = list->GetHeadPosition();
        for (int i = 0; i < count; ++i) {
            ZnGenericParticle* p = ZnGenericParticle::From(list->GetNext(pos));
            if (p && ZnParticleShapes::IsCustomShape(p->ShapeOverlay))
                p->ShapeOverlay = nullptr;
        }
    }
}
