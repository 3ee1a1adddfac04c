// Reading effect files into effect definitions.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_set>

#include "engine/core/ZnFiles.h"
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
        static_assert(kMaxParticleKinds == 4096, "the text below names the limit");
        return "NumParticles in [EFFECT_PARAMS] is above 4096";
    case ZnEffectLoadError::NoName:
        return "EffectName in [EFFECT_PARAMS] is missing or empty";
    case ZnEffectLoadError::TooLarge:
        static_assert(kMaxEffectFileBytes == 4194304, "the text below names the limit");
        return "the file is larger than 4 MiB (4194304 bytes), the most an effect file may hold";
    }
    return "unknown error";
}

ZnEffectLoadError CheckEffectFileSize(const char* path)
{
    std::error_code error;
    const std::filesystem::path disk(ResolvePath(path).c_str());
    const std::uintmax_t size = std::filesystem::file_size(disk, error);
    if (error)
        return ZnEffectLoadError::NoFile;
    return size > static_cast<std::uintmax_t>(kMaxEffectFileBytes) ? ZnEffectLoadError::TooLarge
                                                                   : ZnEffectLoadError::None;
}

namespace {

// The names of the sections the file has, letter case folded: one pass over
// the file, so that a kind whose section is absent costs no lookups.
std::unordered_set<std::string> SectionNames(const ZnInifile& ini)
{
    std::unordered_set<std::string> names;
    for (const ZnString& name : ini.GetSections())
        names.insert(FoldedName(name.c_str()));
    return names;
}

}  // namespace

void ZnParticleSystem::ReadParticleKind(const ZnInifile& ini, ZnGenericEffect& effect, int k)
{
    ZnString section(kParticleSectionPrefix);
    section.appendf("%d", k);
    auto kind = std::make_unique<ZnGenericParticle>();
    // Only the keys the section has: an absent key reads as empty text, which
    // gives every field its default, the value the new record already holds.
    // Each lookup walks the file, so a section costs one lookup a key it has
    // instead of one a key there is.
    for (const ZnString& name : ini.GetKeys(section))
        if (const ZnEffectKey* key = FindParticleKeyIgnoringCase(name.c_str()))
            ApplyParticleKey(*key, ini.GetValue(section, key->name), *kind);
    effect.AddParticleKind(kind.release());
}

ZnGenericEffect* ZnParticleSystem::ReadEffect(const ZnInifile& ini, ZnEffectLoadError* why)
{
    auto fail = [why](ZnEffectLoadError error) -> ZnGenericEffect* {
        if (why)
            *why = error;
        return nullptr;
    };
    if (!ini.IsValid())  // it exists, but could not be read
        return fail(ZnEffectLoadError::NoFile);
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
    // A kind whose section is absent has every default.
    const std::unordered_set<std::string> sections = SectionNames(ini);
    for (int k = 1; k <= count; ++k) {
        ZnString section(kParticleSectionPrefix);
        section.appendf("%d", k);
        if (sections.count(FoldedName(section.c_str())))
            ReadParticleKind(ini, *effect, k);
        else
            effect->AddParticleKind(new ZnGenericParticle);
    }
    effect->ResolveKinds();
    if (why)
        *why = ZnEffectLoadError::None;
    return effect.release();
}

bool ZnParticleSystem::ReadEffectFile(const char* path, ZnEffectLoadError* why)
{
    // The size first: the INI reader would only say that it read nothing.
    if (const ZnEffectLoadError size = CheckEffectFileSize(path); size == ZnEffectLoadError::TooLarge) {
        if (why)
            *why = size;
        return false;
    }
    ZnInifile ini(path);
    ZnGenericEffect* effect = ReadEffect(ini, why);
    if (!effect)
        return false;
    m_definitions.AddTail(effect);
    return true;
}
