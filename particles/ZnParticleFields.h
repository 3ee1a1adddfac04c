// The fields of a particle's parameter record, listed once. The record's
// members (ZnParticleRecord), the property ids (ZnParticle.h), the property
// tables of ZnGenericParticle and the keys of effect files (ZnEffectKeys) are
// all made from these lists, so that a field is added, renamed or numbered in
// one place.
//
// Each list names its fields in the record's declaration order (the order
// copies and the bit-exact particle tests rely on) and calls one of its macros
// for each:
//   FIELD(Name, Id, Key, Read)  a field read from effect files, with a property id
//   KEY_ONLY(Name, Key, Read)   read from effect files, no property id
//   RUNTIME(Name, Id)           set while the particle runs, never read from a file
// where
//   Id    the property id (GetBool/GetInt/GetDouble and their Set...), unique in
//         its group; a number the group skips names no property;
//   Key   how the effect file's text converts (a ZnKeyType);
//   Read  the key's place among all the particle keys of an effect file
//         (kParticleKeys), from 0, in the order the reader reads them.
//
// The first group, references and colour, has no ids:
//   REFERENCE(Type, Name)       a reference resolved after loading; not owned
#pragma once

#define ZN_PARTICLE_HEAD_FIELDS(REFERENCE, KEY_ONLY)                                 \
    REFERENCE(ZnGenericParticle*, EmitKind)  /* the kind emitted */                 \
    REFERENCE(ZnTiledOverlay*, ShapeOverlay) /* the shape drawn with */             \
    KEY_ONLY(Color, Color, 0)                /* red bits 0-7, green 8-15, blue 16-23 */

#define ZN_PARTICLE_FLAG_FIELDS(FIELD, KEY_ONLY, RUNTIME) \
    FIELD(UseColor, 0, Flag, 1)                           \
    FIELD(AdditiveBlending, 1, Flag, 2)                   \
    FIELD(AlphaBlending, 2, Flag, 3)                      \
    FIELD(UseDefaultShape, 3, Flag, 4)                    \
    FIELD(UseAlphaFunctions, 5, Flag, 11)                 \
    FIELD(Friction, 6, Flag, 10)                          \
    FIELD(Emitter, 7, Flag, 5)                            \
    FIELD(UseRandomImage, 8, Flag, 7)                     \
    KEY_ONLY(UseSpecificImage, Flag, 13) /* id 9 names no property */ \
    FIELD(UseCustomShape, 4, Flag, 12)                    \
    FIELD(EmitOnDeath, 10, Flag, 6)                       \
    FIELD(AnimateOverLifeOfParticle, 11, Flag, 8)         \
    FIELD(LoopAnimation, 12, Flag, 9)                     \
    RUNTIME(Dead, 13)

#define ZN_PARTICLE_INT_FIELDS(FIELD, KEY_ONLY, RUNTIME)              \
    FIELD(Life, 0, Life, 14) /* frames; -1 never dies of age */       \
    FIELD(EmitRate, 1, Integer, 15)                                   \
    FIELD(ParticlesPerEmission, 2, Integer, 22)                       \
    FIELD(Shape, 3, Shape, 16)                                        \
    FIELD(CustomShape, 4, Integer, 23)                                \
    FIELD(SpecificImage, 6, Integer, 24)                              \
    RUNTIME(RandomImage, 5)                                           \
    FIELD(FrameRate, 7, Integer, 18)                                  \
    FIELD(StartFrame, 8, Integer, 19)                                 \
    RUNTIME(Age, 9)                                                   \
    FIELD(EndFrame, 10, Integer, 20)                                  \
    FIELD(ParticleToEmit, 11, Integer, 21)                            \
    FIELD(EmitSize, 12, Integer, 25)                                  \
    FIELD(AlphaFunc, 13, AlphaFunc, 17)

#define ZN_PARTICLE_REAL_FIELDS(FIELD, KEY_ONLY, RUNTIME)                            \
    FIELD(Opacity, 0, Real, 26)                                                      \
    FIELD(VOpacity, 1, Real, 27)                                                     \
    FIELD(AOpacity, 2, Real, 28)                                                     \
    FIELD(Rotation, 3, Real, 29) /* degrees */                                       \
    FIELD(RVel, 4, Real, 30)                                                         \
    FIELD(RAccel, 5, Real, 31)                                                       \
    FIELD(XSize, 6, Real, 32) /* scale factors, 1.0 is the image's own size */       \
    FIELD(YSize, 7, Real, 33)                                                        \
    FIELD(XSizeVel, 8, Real, 34)                                                     \
    FIELD(YSizeVel, 9, Real, 35)                                                     \
    FIELD(XSizeAccel, 10, Real, 36)                                                  \
    FIELD(YSizeAccel, 11, Real, 37)                                                  \
    RUNTIME(X, 12) /* screen pixels */                                               \
    RUNTIME(Y, 13)                                                                   \
    FIELD(XVel, 14, Real, 38)                                                        \
    FIELD(YVel, 15, Real, 39)                                                        \
    FIELD(XAccel, 16, Real, 40)                                                      \
    FIELD(YAccel, 17, Real, 41)                                                      \
    FIELD(Emission_AngleStart, 18, Real, 44)                                         \
    FIELD(Emission_AngleEnd, 19, Real, 45)                                           \
    FIELD(Emission_VelocityStart, 20, Real, 42)                                      \
    FIELD(Emission_VelocityEnd, 21, Real, 43)                                        \
    FIELD(Emission_RStart, 22, Real, 46)                                             \
    FIELD(Emission_REnd, 23, Real, 47)                                               \
    FIELD(Emission_XSize, 24, Real, 48)                                              \
    FIELD(Emission_YSize, 25, Real, 49)
