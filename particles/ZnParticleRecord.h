// ZnParticleRecord: the parameter record of one particle, as an effect file
// describes a particle kind. Its fields are those of ZnParticleFields.h, in
// that order and in its four groups: references and colour, flags (one byte
// each), 32-bit integers, doubles. The property ids index the groups (see
// ZnParticle.h). Fields marked runtime there are never read from a file. A
// new record is all zero, false and null.
#pragma once

#include <cstdint>

#include "particles/ZnParticleFields.h"

class ZnGenericParticle;
class ZnTiledOverlay;

struct ZnParticleRecord {
#define ZN_RECORD_REFERENCE(Type, Name) Type Name = nullptr;
#define ZN_RECORD_COLOR(Name, Key, Read) std::uint32_t Name = 0;
#define ZN_RECORD_FLAG(Name, ...) bool Name = false;
#define ZN_RECORD_INT(Name, ...) std::int32_t Name = 0;
#define ZN_RECORD_REAL(Name, ...) double Name = 0;
    ZN_PARTICLE_HEAD_FIELDS(ZN_RECORD_REFERENCE, ZN_RECORD_COLOR)
    ZN_PARTICLE_FLAG_FIELDS(ZN_RECORD_FLAG, ZN_RECORD_FLAG, ZN_RECORD_FLAG)
    ZN_PARTICLE_INT_FIELDS(ZN_RECORD_INT, ZN_RECORD_INT, ZN_RECORD_INT)
    ZN_PARTICLE_REAL_FIELDS(ZN_RECORD_REAL, ZN_RECORD_REAL, ZN_RECORD_REAL)
#undef ZN_RECORD_REFERENCE
#undef ZN_RECORD_COLOR
#undef ZN_RECORD_FLAG
#undef ZN_RECORD_INT
#undef ZN_RECORD_REAL
};
