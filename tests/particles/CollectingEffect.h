// An effect for tests of single particles: keeps what they emit into it,
// and does nothing else.
#pragma once

#include <memory>
#include <vector>

#include "particles/ZnEffect.h"
#include "particles/ZnGenericParticle.h"

// Takes over each non-null particle given to AddParticle and keeps it in arrival order, so that a
// test can count what was emitted and inspect it by index; nothing moves, ages or draws it.
class CollectingEffect final : public ZnEffect {
public:
    std::vector<std::unique_ptr<ZnParticle>> added;

    void SetCustomShape(int) override {}
    void Start(int, int) override {}
    void MoveTo(int, int) override {}
    ZnString GetName() override { return ZnString(); }
    ZnEffect* Copy() override { return nullptr; }
    void Update() override {}
    void DrawTo(void*) override {}
    void Stop() override {}
    void Clear() override {}
    int ParticleCount() override { return static_cast<int>(added.size()); }
    void AddParticleKind(ZnParticle* kind) override { delete kind; }
    void AddParticle(ZnParticle* particle) override
    {
        if (particle)
            added.emplace_back(particle);
    }
    // The cast is unchecked, so ask only for particles that derive from ZnGenericParticle; at()
    // throws past the end.
    ZnGenericParticle& At(size_t i) { return *static_cast<ZnGenericParticle*>(added.at(i).get()); }
};
