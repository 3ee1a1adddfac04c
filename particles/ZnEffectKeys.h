// The keys of an effect file: one table, used by the reader and by the checker
// of effect files (znfx check).
//
// An effect file is an INI file with the header section "EFFECT_PARAMS" and one
// section "Particle" + k (k = 1 .. NumParticles, decimal, no leading zeros) per
// particle kind. Every value is text; an absent or empty key reads as empty
// text, which every conversion turns into 0, 0.0 or false.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "particles/ZnEffectLimits.h"
#include "particles/ZnParticleFields.h"
#include "particles/ZnParticleRecord.h"

class ZnString;

constexpr const char* kEffectSection = "EFFECT_PARAMS";
constexpr const char* kNumParticlesKey = "NumParticles";
constexpr const char* kEffectNameKey = "EffectName";
constexpr const char* kParticleSectionPrefix = "Particle";

enum class ZnKeyType {
    Flag,       // integer, non-zero is true ("true" reads as 0: false)
    Integer,    // decimal, saturated to 32 bits
    Real,       // decimal real
    Color,      // "red,green,blue", the low 8 bits of each
    Life,       // integer, or NEVER_DIE (-1) or DIE_RIGHT_AWAY (1)
    Shape,      // a built-in shape name, letter case ignored; others give DOT
    AlphaFunc,  // read and ignored: the field is always 0
};

struct ZnEffectKey {
    const char* name;
    ZnKeyType type;
    bool ZnParticleRecord::*flag;         // Flag
    std::int32_t ZnParticleRecord::*integer;  // Integer, Life, Shape, AlphaFunc
    double ZnParticleRecord::*real;       // Real
};

// The number of particle keys: every field of the record that an effect file
// gives (ZnParticleFields.h).
#define ZN_KEY_ONE(...) +1
#define ZN_KEY_NONE(...)
inline constexpr int kParticleKeyCount = 0 ZN_PARTICLE_HEAD_FIELDS(ZN_KEY_NONE, ZN_KEY_ONE)
    ZN_PARTICLE_FLAG_FIELDS(ZN_KEY_ONE, ZN_KEY_ONE, ZN_KEY_NONE) ZN_PARTICLE_INT_FIELDS(ZN_KEY_ONE, ZN_KEY_ONE, ZN_KEY_NONE)
        ZN_PARTICLE_REAL_FIELDS(ZN_KEY_ONE, ZN_KEY_ONE, ZN_KEY_NONE);
#undef ZN_KEY_ONE
#undef ZN_KEY_NONE

// The particle keys, in the order the reader reads them.
extern const std::array<ZnEffectKey, kParticleKeyCount> kParticleKeys;

// The key of that name (exact spelling), or null.
const ZnEffectKey* FindParticleKey(const char* name);
// The key of that name with letter case ignored, as the INI reader matches
// names, or null.
const ZnEffectKey* FindParticleKeyIgnoringCase(const char* name);
// A section or key name with ASCII letters in lower case: names that the INI
// reader takes for the same fold to the same text.
std::string FoldedName(const char* name);

// Converts `value` as `key` says and stores it in `record`.
void ApplyParticleKey(const ZnEffectKey& key, const ZnString& value, ZnParticleRecord& record);

// The conversions themselves.
bool ParseFlag(const ZnString& value);
std::int32_t ParseInteger(const ZnString& value);
double ParseReal(const ZnString& value);
std::uint32_t ParseColor(ZnString value);  // red | green << 8 | blue << 16
std::int32_t ParseLife(const ZnString& value);
std::int32_t ParseShape(const ZnString& value);
