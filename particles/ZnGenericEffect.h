// ZnGenericEffect: the effect made from one effect file: a name, the live
// particles in order of addition and the particle kinds in file order. It
// owns every particle in both lists.
//
// Its particles are ZnGenericParticles, whose fields it reads and writes
// directly. A game may also add particles of its own (written on MyParticle);
// those are handled through the property interface.
#pragma once

#include "engine/core/LIST.h"
#include "engine/core/ZnString.h"
#include "particles/ZnEffect.h"
#include "particles/ZnEffectLimits.h"
#include "particles/ZnParticlePool.h"


class ZnGenericEffect final : public ZnEffect {
public:
    ZnGenericEffect() = default;
    ~ZnGenericEffect() override;
    ZnGenericEffect(const ZnGenericEffect&) = delete;
    ZnGenericEffect& operator=(const ZnGenericEffect&) = delete;

    void SetCustomShape(int index) override;
    void Start(int x, int y) override;
    void MoveTo(int x, int y) override;
    ZnString GetName() override { return m_name; }
    ZnGenericEffect* Copy() override;
    void Update() override;
    void DrawTo(void* target) override;
    void Stop() override;
    void Clear() override;
    int ParticleCount() override { return static_cast<int>(m_live.GetCount()); }
    // How many more live particles the effect takes (kMaxLiveParticlesPerEffect
    // in all, the dead that are not yet removed included).
    int Room() const { return kMaxLiveParticlesPerEffect - static_cast<int>(m_live.GetCount()); }
    void AddParticleKind(ZnParticle* kind) override;
    // A particle beyond the effect's room is deleted at once.
    void AddParticle(ZnParticle* particle) override;

    void SetName(const char* name) { m_name = name; }
    // After loading: each kind's EmitKind from ParticleToEmit (Emitter or
    // EmitOnDeath set), and its ShapeOverlay from CustomShape (UseCustomShape)
    // or Shape (UseDefaultShape). A number that names nothing leaves the
    // reference empty: that kind then emits nothing, or is never drawn.
    void ResolveKinds();
    // Drops the references of kinds and live particles to custom shapes
    // (before those are deleted): they are then never drawn.
    void ForgetCustomShapes();

    int KindCount() const { return m_kinds.GetCount(); }
    // Kind `index` (from 0) in file order; null beyond the kinds.
    ZnParticle* Kind(int index) const;
    // For tools and tests: the lists themselves.
    const LIST<ZnParticle*>& Kinds() const { return m_kinds; }
    const LIST<ZnParticle*>& LiveParticles() const { return m_live; }

private:
    static void DeleteAll(LIST<ZnParticle*>& list);
    // The arena the particles made for this effect come from (made when the
    // first one is): they then lie together, apart from other effects'.
    ZnParticlePool::Arena* OwnArena();

    ZnString m_name;
    LIST<ZnParticle*> m_live;
    LIST<ZnParticle*> m_kinds;
    int m_foreignLive = 0;  // live particles that are not ZnGenericParticles
    ZnParticlePool::Arena* m_arena = nullptr;
};
