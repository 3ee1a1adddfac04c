// ZnParticle: the interface of every particle, and the ids of its properties.
//
// A particle is one small image on screen with its own motion, growth,
// rotation, fade, lifetime and emissions. All quantities are per frame (one
// update of the particle system): velocities in pixels per frame, lifetimes
// in frames. Particles live in effects (ZnEffect), which update and draw them
// and own them; particles only refer to their shape and to the kind they emit.
// Particles are used on the game-loop thread only.
#pragma once

#include "app/ZnExport.h"

class ZnEffect;
class ZnTiledOverlay;

// Ids of the flag properties (GetBool, SetBool).
namespace ZnParticleFlag {
enum : unsigned int {
    UseColor = 0,
    AdditiveBlending = 1,
    AlphaBlending = 2,
    UseDefaultShape = 3,
    UseCustomShape = 4,
    UseAlphaFunctions = 5,
    Friction = 6,
    Emitter = 7,
    UseRandomImage = 8,
    // 9 names no property.
    EmitOnDeath = 10,
    AnimateOverLifeOfParticle = 11,
    LoopAnimation = 12,
    Dead = 13,
};
}

// Ids of the integer properties (GetInt, SetInt).
namespace ZnParticleInt {
enum : unsigned int {
    Life = 0,  // frames; -1 never dies of age
    EmitRate = 1,
    ParticlesPerEmission = 2,
    Shape = 3,
    CustomShape = 4,
    RandomImage = 5,
    SpecificImage = 6,
    FrameRate = 7,
    StartFrame = 8,
    Age = 9,
    EndFrame = 10,
    ParticleToEmit = 11,
    EmitSize = 12,
    AlphaFunc = 13,
};
}

// Ids of the real properties (GetDouble, SetDouble).
namespace ZnParticleReal {
enum : unsigned int {
    Opacity = 0,
    VOpacity = 1,
    AOpacity = 2,
    Rotation = 3,  // degrees
    RVel = 4,
    RAccel = 5,
    XSize = 6,  // scale factors, 1.0 is the image's own size
    YSize = 7,
    XSizeVel = 8,
    YSizeVel = 9,
    XSizeAccel = 10,
    YSizeAccel = 11,
    X = 12,  // screen pixels
    Y = 13,
    XVel = 14,
    YVel = 15,
    XAccel = 16,
    YAccel = 17,
    Emission_AngleStart = 18,
    Emission_AngleEnd = 19,
    Emission_VelocityStart = 20,
    Emission_VelocityEnd = 21,
    Emission_RStart = 22,
    Emission_REnd = 23,
    Emission_XSize = 24,
    Emission_YSize = 25,
};
}

class ZNGAME_API ZnParticle {
public:
    virtual ~ZnParticle() = default;

    // A new particle of the kind this one emits, placed and launched; the
    // caller owns it. Null when this particle emits nothing.
    virtual ZnParticle* Spawn() = 0;
    // An independent particle with the same data; the caller owns it.
    virtual ZnParticle* Copy() = 0;

    // Properties by id (ZnParticleFlag, ZnParticleInt, ZnParticleReal). True
    // when `id` names a property of that type; otherwise false, and nothing is
    // read or written. Writing Shape, CustomShape or ParticleToEmit changes
    // only the number: use SetShape to change what the particle is drawn with.
    virtual bool GetBool(unsigned int id, bool& value) const = 0;
    virtual bool GetInt(unsigned int id, int& value) const = 0;
    virtual bool GetDouble(unsigned int id, double& value) const = 0;
    virtual bool SetBool(unsigned int id, bool value) = 0;
    virtual bool SetInt(unsigned int id, int value) = 0;
    virtual bool SetDouble(unsigned int id, double value) = 0;

    // The colour given to the shape when UseColor is set: red in the low
    // byte, then green, then blue.
    virtual void SetColor(unsigned long color) = 0;
    // The shape to draw with; not owned; null draws nothing.
    virtual void SetShape(ZnTiledOverlay* shape) = 0;

    // Advances one frame; particles it emits are added to `effect`.
    virtual void Update(ZnEffect* effect) = 0;
    // Draws onto the render kernel's target (a ZnRenderTarget*).
    virtual void DrawTo(void* target) = 0;

    // Hooks; the library calls only OnDeath, just before the effect deletes a
    // dead particle.
    virtual void Animate(int) = 0;
    virtual void XPos(int) = 0;
    virtual void YPos(int) = 0;
    virtual void Emit(int) = 0;
    virtual void OnDeath() = 0;
};
