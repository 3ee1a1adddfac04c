// ZnParticleRecord: the parameter record of one particle, as an effect file
// describes a particle kind. Fields are in their fixed order and four groups;
// the property ids index the groups (see the tables in ZnGenericParticle.cpp).
// Fields marked runtime are never read from a file. A new record is all zero,
// false and null.
#pragma once

#include <cstdint>

class ZnGenericParticle;
class ZnTiledOverlay;

struct ZnParticleRecord {
    // 1. References and colour.
    ZnGenericParticle* EmitKind = nullptr;   // the kind emitted; not owned
    ZnTiledOverlay* ShapeOverlay = nullptr;  // the shape drawn with; not owned
    std::uint32_t Color = 0;                 // red bits 0-7, green 8-15, blue 16-23

    // 2. Flags.
    bool UseColor = false;
    bool AdditiveBlending = false;
    bool AlphaBlending = false;
    bool UseDefaultShape = false;
    bool UseAlphaFunctions = false;
    bool Friction = false;
    bool Emitter = false;
    bool UseRandomImage = false;
    bool UseSpecificImage = false;
    bool UseCustomShape = false;
    bool EmitOnDeath = false;
    bool AnimateOverLifeOfParticle = false;
    bool LoopAnimation = false;
    bool Dead = false;  // runtime

    // 3. Integers.
    std::int32_t Life = 0;  // -1: never dies of age
    std::int32_t EmitRate = 0;
    std::int32_t ParticlesPerEmission = 0;
    std::int32_t Shape = 0;
    std::int32_t CustomShape = 0;
    std::int32_t SpecificImage = 0;
    std::int32_t RandomImage = 0;  // runtime
    std::int32_t FrameRate = 0;
    std::int32_t StartFrame = 0;
    std::int32_t Age = 0;  // runtime
    std::int32_t EndFrame = 0;
    std::int32_t ParticleToEmit = 0;
    std::int32_t EmitSize = 0;
    std::int32_t AlphaFunc = 0;

    // 4. Reals.
    double Opacity = 0;
    double VOpacity = 0;
    double AOpacity = 0;
    double Rotation = 0;
    double RVel = 0;
    double RAccel = 0;
    double XSize = 0;
    double YSize = 0;
    double XSizeVel = 0;
    double YSizeVel = 0;
    double XSizeAccel = 0;
    double YSizeAccel = 0;
    double X = 0;  // runtime
    double Y = 0;  // runtime
    double XVel = 0;
    double YVel = 0;
    double XAccel = 0;
    double YAccel = 0;
    double Emission_AngleStart = 0;
    double Emission_AngleEnd = 0;
    double Emission_VelocityStart = 0;
    double Emission_VelocityEnd = 0;
    double Emission_RStart = 0;
    double Emission_REnd = 0;
    double Emission_XSize = 0;
    double Emission_YSize = 0;
};
