/*
 * Turns the text entries of a particle section into fields of a ZnParticleRecord. The table
 * kParticleKeys ties each key name to a value type and, where one is needed, a pointer to the
 * field. A reader finds the entry with one of the two lookups and passes it with the text to
 * ApplyParticleKey, which picks the conversion by type and writes the result. A new field of an
 * existing type therefore needs only a table row here.
 */
#include "particles/ZnEffectKeys.h"

#include <cstring>

#include "engine/core/ZnString.h"
#include "particles/ZnParticleShapes.h"

namespace {

using R = ZnParticleRecord;

// Exactly one of the three member pointers is set, and it has to be the one ApplyParticleKey uses
// for the type: writing through a null member pointer is undefined behaviour.
constexpr ZnEffectKey Flag(const char* name, bool R::*field) { return {name, ZnKeyType::Flag, field, nullptr, nullptr}; }
// Life, Shape and AlphaFunc are stored in 32-bit integer fields as well, so they share this helper
// and differ only in the type passed.
constexpr ZnEffectKey Int(const char* name, std::int32_t R::*field, ZnKeyType type = ZnKeyType::Integer)
{
    return {name, type, nullptr, field, nullptr};
}
constexpr ZnEffectKey Real(const char* name, double R::*field) { return {name, ZnKeyType::Real, nullptr, nullptr, field}; }

}  // namespace

// Color carries no field pointer, since ApplyParticleKey writes record.Color by name.
const ZnEffectKey kParticleKeys[] = {
    {"Color", ZnKeyType::Color, nullptr, nullptr, nullptr},
    Flag("UseColor", &R::UseColor),
    Flag("AdditiveBlending", &R::AdditiveBlending),
    Flag("AlphaBlending", &R::AlphaBlending),
    Flag("UseDefaultShape", &R::UseDefaultShape),
    Flag("Emitter", &R::Emitter),
    Flag("EmitOnDeath", &R::EmitOnDeath),
    Flag("UseRandomImage", &R::UseRandomImage),
    Flag("AnimateOverLifeOfParticle", &R::AnimateOverLifeOfParticle),
    Flag("LoopAnimation", &R::LoopAnimation),
    Flag("Friction", &R::Friction),
    Flag("UseAlphaFunctions", &R::UseAlphaFunctions),
    Flag("UseCustomShape", &R::UseCustomShape),
    Flag("UseSpecificImage", &R::UseSpecificImage),
    Int("Life", &R::Life, ZnKeyType::Life),
    Int("EmitRate", &R::EmitRate),
    Int("Shape", &R::Shape, ZnKeyType::Shape),
    Int("AlphaFunc", &R::AlphaFunc, ZnKeyType::AlphaFunc),
    Int("FrameRate", &R::FrameRate),
    Int("StartFrame", &R::StartFrame),
    Int("EndFrame", &R::EndFrame),
    Int("ParticleToEmit", &R::ParticleToEmit),
    Int("ParticlesPerEmission", &R::ParticlesPerEmission),
    Int("CustomShape", &R::CustomShape),
    Int("SpecificImage", &R::SpecificImage),
    Int("EmitSize", &R::EmitSize),
    Real("Opacity", &R::Opacity),
    Real("VOpacity", &R::VOpacity),
    Real("AOpacity", &R::AOpacity),
    Real("Rotation", &R::Rotation),
    Real("RVel", &R::RVel),
    Real("RAccel", &R::RAccel),
    Real("XSize", &R::XSize),
    Real("YSize", &R::YSize),
    Real("XSizeVel", &R::XSizeVel),
    Real("YSizeVel", &R::YSizeVel),
    Real("XSizeAccel", &R::XSizeAccel),
    Real("YSizeAccel", &R::YSizeAccel),
    Real("XVel", &R::XVel),
    Real("YVel", &R::YVel),
    Real("XAccel", &R::XAccel),
    Real("YAccel", &R::YAccel),
    Real("Emission_VelocityStart", &R::Emission_VelocityStart),
    Real("Emission_VelocityEnd", &R::Emission_VelocityEnd),
    Real("Emission_AngleStart", &R::Emission_AngleStart),
    Real("Emission_AngleEnd", &R::Emission_AngleEnd),
    Real("Emission_RStart", &R::Emission_RStart),
    Real("Emission_REnd", &R::Emission_REnd),
    Real("Emission_XSize", &R::Emission_XSize),
    Real("Emission_YSize", &R::Emission_YSize),
};
const int kParticleKeyCount = static_cast<int>(sizeof kParticleKeys / sizeof kParticleKeys[0]);

const ZnEffectKey* FindParticleKey(const char* name)
{
    for (const ZnEffectKey& key : kParticleKeys)
        if (std::strcmp(key.name, name) == 0)
            return &key;
    return nullptr;
}

// Changes only the bytes A to Z, whatever the locale: "EmitRate" becomes "emitrate", while digits
// and non-ASCII bytes stay.
std::string FoldedName(const char* name)
{
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// Folds the sought name once and the table names during the walk, so the cost grows with the
// table. The result points into the table and must not be freed.
const ZnEffectKey* FindParticleKeyIgnoringCase(const char* name)
{
    const std::string folded = FoldedName(name);
    for (const ZnEffectKey& key : kParticleKeys)
        if (FoldedName(key.name) == folded)
            return &key;
    return nullptr;
}

bool ParseFlag(const ZnString& value) { return value.atol() != 0; }

std::int32_t ParseInteger(const ZnString& value) { return static_cast<std::int32_t>(value.atol()); }

double ParseReal(const ZnString& value) { return value.atof(); }

// Takes its argument by value because strtok uses up the string. "255,128,0" gives 255 + 128 * 256
// = 33023 (0x80FF); a part of 300 is masked to 44.
std::uint32_t ParseColor(ZnString value)
{
    // Split from the front; a missing part reads as 0.
    const std::uint32_t red = static_cast<std::uint32_t>(value.strtok(",").atol()) & 0xFFu;
    const std::uint32_t green = static_cast<std::uint32_t>(value.strtok(",").atol()) & 0xFFu;
    const std::uint32_t blue = static_cast<std::uint32_t>(value.strtok(",").atol()) & 0xFFu;
    return red | green << 8 | blue << 16;
}

std::int32_t ParseLife(const ZnString& value)
{
    // The two words are tested first, because as plain numbers they would read as 0.
    if (value.Compare("NEVER_DIE") == 0)
        return -1;
    if (value.Compare("DIE_RIGHT_AWAY") == 0)
        return 1;
    return ParseInteger(value);
}

std::int32_t ParseShape(const ZnString& value)
{
    // FindBuiltin answers an unknown name with a negative number; index 0 takes its place, so the
    // record never receives a negative shape from here.
    const int shape = ZnParticleShapes::FindBuiltin(value);
    return shape < 0 ? 0 : shape;
}

void ApplyParticleKey(const ZnEffectKey& key, const ZnString& value, ZnParticleRecord& record)
{
    switch (key.type) {
    case ZnKeyType::Flag:
        record.*key.flag = ParseFlag(value);
        break;
    case ZnKeyType::Integer:
        record.*key.integer = ParseInteger(value);
        break;
    case ZnKeyType::Real:
        record.*key.real = ParseReal(value);
        break;
    case ZnKeyType::Color:
        record.Color = ParseColor(value);
        break;
    case ZnKeyType::Life:
        record.*key.integer = ParseLife(value);
        break;
    case ZnKeyType::Shape:
        record.*key.integer = ParseShape(value);
        break;
    case ZnKeyType::AlphaFunc:
        // The text is not looked at, but the field is still written, so a record used before does
        // not keep an old value.
        record.*key.integer = 0;  // kinds from files always use alpha function 0
        break;
    }
}
