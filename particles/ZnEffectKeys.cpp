/*
 * Turns the text of effect-file keys into fields of a particle record. A table built at compile
 * time from the field lists gives each key its name, its value type and, except for the colour, a
 * pointer to the member that receives the value. The effect reader finds a key by name, then
 * ApplyParticleKey picks the conversion by type and stores the result. The table is constant and
 * the conversions share no state.
 */
#include "particles/ZnEffectKeys.h"

#include <cstring>

#include "engine/core/ZnString.h"
#include "particles/ZnParticleShapes.h"

namespace {

using R = ZnParticleRecord;

// Fails to compile (a throw in a constant expression) when two keys claim one
// place, or when a place is left empty.
constexpr void Place(std::array<ZnEffectKey, kParticleKeyCount>& keys, int read, ZnEffectKey key)
{
    if (keys[static_cast<std::size_t>(read)].name != nullptr)
        throw "two particle keys share a place";
    keys[static_cast<std::size_t>(read)] = key;
}

constexpr std::array<ZnEffectKey, kParticleKeyCount> MakeKeys()
{
    // The empty braces make every name null, which is how Place and the final loop recognise a
    // free place.
    std::array<ZnEffectKey, kParticleKeyCount> keys{};
#define ZN_SKIP(...)
#define ZN_COLOR_KEY(Name, Key, Read) Place(keys, Read, {#Name, ZnKeyType::Key, nullptr, nullptr, nullptr});
// The key's spelling in files is the member's own name, so renaming a member renames its key. Read
// is the index in the table, whatever the order of the field lists.
#define ZN_FLAG_KEY(Name, Id, Key, Read) Place(keys, Read, {#Name, ZnKeyType::Key, &R::Name, nullptr, nullptr});
#define ZN_FLAG_KEY_ONLY(Name, Key, Read) ZN_FLAG_KEY(Name, -, Key, Read)
#define ZN_INT_KEY(Name, Id, Key, Read) Place(keys, Read, {#Name, ZnKeyType::Key, nullptr, &R::Name, nullptr});
#define ZN_INT_KEY_ONLY(Name, Key, Read) ZN_INT_KEY(Name, -, Key, Read)
#define ZN_REAL_KEY(Name, Id, Key, Read) Place(keys, Read, {#Name, ZnKeyType::Key, nullptr, nullptr, &R::Name});
#define ZN_REAL_KEY_ONLY(Name, Key, Read) ZN_REAL_KEY(Name, -, Key, Read)
    ZN_PARTICLE_HEAD_FIELDS(ZN_SKIP, ZN_COLOR_KEY)
    ZN_PARTICLE_FLAG_FIELDS(ZN_FLAG_KEY, ZN_FLAG_KEY_ONLY, ZN_SKIP)
    ZN_PARTICLE_INT_FIELDS(ZN_INT_KEY, ZN_INT_KEY_ONLY, ZN_SKIP)
    ZN_PARTICLE_REAL_FIELDS(ZN_REAL_KEY, ZN_REAL_KEY_ONLY, ZN_SKIP)
#undef ZN_SKIP
#undef ZN_COLOR_KEY
#undef ZN_FLAG_KEY
#undef ZN_FLAG_KEY_ONLY
#undef ZN_INT_KEY
#undef ZN_INT_KEY_ONLY
#undef ZN_REAL_KEY
#undef ZN_REAL_KEY_ONLY
    for (const ZnEffectKey& key : keys)
        if (key.name == nullptr)
            throw "a place among the particle keys is empty";
    return keys;
}

}  // namespace

constexpr std::array<ZnEffectKey, kParticleKeyCount> kParticleKeys = MakeKeys();

const ZnEffectKey* FindParticleKey(const char* name)
{
    for (const ZnEffectKey& key : kParticleKeys)
        if (std::strcmp(key.name, name) == 0)
            return &key;
    return nullptr;
}

std::string FoldedName(const char* name)
{
    // The name must not be null. Only A to Z change, whatever the locale.
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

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

// The text is taken by value because splitting uses it up. "255,128,0" gives 255 + 128 * 256 =
// 33023; a part of 300 keeps its low 8 bits, 44.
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
    if (value.Compare("NEVER_DIE") == 0)
        return -1;
    if (value.Compare("DIE_RIGHT_AWAY") == 0)
        return 1;
    // Any other text goes through the integer conversion, so a misspelt word reads as 0.
    return ParseInteger(value);
}

std::int32_t ParseShape(const ZnString& value)
{
    const int shape = ZnParticleShapes::FindBuiltin(value);
    return shape < 0 ? 0 : shape;
}

void ApplyParticleKey(const ZnEffectKey& key, const ZnString& value, ZnParticleRecord& record)
{
    // The type must match the pointer the table set for the key: the other member pointers are
    // null and must not be used.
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
        record.*key.integer = 0;  // kinds from files always use alpha function 0
        break;
    }
}
