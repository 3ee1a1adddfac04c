// ZnGenericParticle: the data-driven particle that effect files describe. Its
// data is exactly the parameter record; it owns nothing (EmitKind and
// ShapeOverlay are references). Its storage comes from the particle pool, so
// that particles made one after another lie one after another in memory.
#pragma once

#include <cstddef>

#include "particles/ZnParticle.h"
#include "particles/ZnParticleRecord.h"

class ZnGenericParticle final : public ZnParticle, public ZnParticleRecord {
public:
    ZnGenericParticle() = default;
    ZnGenericParticle(const ZnGenericParticle&) = default;  // every field, references included
    ZnGenericParticle& operator=(const ZnGenericParticle&) = default;

    // Null unless `particle` is a ZnGenericParticle (and not, say, a game's
    // particle written on MyParticle).
    static ZnGenericParticle* From(ZnParticle* particle);

    // A copy of EmitKind placed within EmitSize of this particle and launched
    // by the emitted kind's Emission_ values. Null without an EmitKind.
    ZnGenericParticle* Spawn() override;
    ZnGenericParticle* Copy() override;

    bool GetBool(unsigned int id, bool& value) const override;
    bool GetInt(unsigned int id, int& value) const override;
    bool GetDouble(unsigned int id, double& value) const override;
    bool SetBool(unsigned int id, bool value) override;
    bool SetInt(unsigned int id, int value) override;
    bool SetDouble(unsigned int id, double value) override;

    void SetColor(unsigned long color) override;
    void SetShape(ZnTiledOverlay* shape) override;

    void Update(ZnEffect* effect) override;
    // Update(effect) for each of `count` particles, in order, with the same
    // results. At most kGroupSize particles.
    static void UpdateGroup(ZnGenericParticle* const* group, int count, ZnEffect* effect);
    static constexpr int kGroupSize = 4;
    void DrawTo(void* target) override;

    void Animate(int) override {}
    void XPos(int) override {}
    void YPos(int) override {}
    void Emit(int) override {}
    void OnDeath() override {}

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

private:
    void Move();
    void Change();
    void Conclude(ZnEffect* effect);
    void ApplyFriction();
    static void ApplyFrictionGroup(ZnGenericParticle* const* group, int count);
    void ApplyAlphaFunction();
    void EmitBurst(ZnEffect* effect);
};
