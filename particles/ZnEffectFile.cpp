// Reading effect files into effect definitions.
#include <memory>

#include "engine/core/ZnInifile.h"
#include "particles/ZnEffectKeys.h"
#include "particles/ZnGenericEffect.h"
#include "particles/ZnGenericParticle.h"
#include "particles/ZnParticleSystem.h"

const char* DescribeLoadError(ZnEffectLoadError error)
{
    switch (error) {
    case ZnEffectLoadError::None:
        return "loaded";
    case ZnEffectLoadError::NoFile:
        return "the file does not exist or cannot be read";
    case ZnEffectLoadError::NoKinds:
        return "NumParticles in [EFFECT_PARAMS] is missing or 0";
    case ZnEffectLoadError::TooManyKinds:
        return "NumParticles in [EFFECT_PARAMS] is above 4096";
    case ZnEffectLoadError::NoName:
        return "EffectName in [EFFECT_PARAMS] is missing or empty";
    }
    return "unknown error";
}

void ZnParticleSystem::ReadParticleKind(const ZnInifile& ini, ZnGenericEffect& effect, int k)
{
    ZnString section(kParticleSectionPrefix);
    section.appendf("%d", k);
    auto kind = std::make_unique<ZnGenericParticle>();
    for (int i = 0; i < kParticleKeyCount; ++i) {
        const ZnEffectKey& key = kParticleKeys[i];
        ApplyParticleKey(key, ini.GetValue(section, key.name), *kind);
    }
    effect.AddParticleKind(kind.release());
}

ZnGenericEffect* ZnParticleSystem::ReadEffect(const ZnInifile& ini, ZnEffectLoadError* why)
{
    auto fail = [why](ZnEffectLoadError error) -> ZnGenericEffect* {
        if (why)
            *why = error;
        return nullptr;
    };
    auto effect = std::make_unique<ZnGenericEffect>();
    const std::int32_t count = ParseInteger(ini.GetValue(kEffectSection, kNumParticlesKey));
    if (count == 0)
        return fail(ZnEffectLoadError::NoKinds);
    if (count > kMaxParticleKinds)
        return fail(ZnEffectLoadError::TooManyKinds);
    // The name as text: up to a NUL byte, if the value holds one.
    const ZnString name(ini.GetValue(kEffectSection, kEffectNameKey).c_str());
    if (name.IsEmpty())
        return fail(ZnEffectLoadError::NoName);
    effect->SetName(name);
    // A negative count reads no kinds: an effect that never shows anything.
    for (int k = 1; k <= count; ++k)
        ReadParticleKind(ini, *effect, k);
    effect->ResolveKinds();
    if (why)
        *why = ZnEffectLoadError::None;
    return effect.release();
}

bool ZnParticleSystem::ReadEffectFile(const char* path, ZnEffectLoadError* why)
{
    ZnInifile ini(path);
    ZnGenericEffect* effect = ReadEffect(ini, why);
    if (!effect)
        return false;
    m_definitions.AddTail(effect);
    return true;
}
