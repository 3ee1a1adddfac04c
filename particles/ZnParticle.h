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
#include "particles/ZnParticleFields.h"

class ZnEffect;
class ZnTiledOverlay;

// Ids of the properties, one numbering per group (ZnParticleFields.h lists
// them with the fields): ZnParticleFlag for GetBool and SetBool, ZnParticleInt
// for GetInt and SetInt, ZnParticleReal for GetDouble and SetDouble. For
// example ZnParticleFlag::Emitter is 7, ZnParticleInt::Life 0 (frames; -1
// never dies of age), ZnParticleReal::X 12 (screen pixels). A number a group
// skips (flag 9) names no property.
#define ZN_PARTICLE_ID(Name, Id, ...) Name = Id,
#define ZN_PARTICLE_NO_ID(...)
namespace ZnParticleFlag {
enum : unsigned int { ZN_PARTICLE_FLAG_FIELDS(ZN_PARTICLE_ID, ZN_PARTICLE_NO_ID, ZN_PARTICLE_ID) };
}
namespace ZnParticleInt {
enum : unsigned int { ZN_PARTICLE_INT_FIELDS(ZN_PARTICLE_ID, ZN_PARTICLE_NO_ID, ZN_PARTICLE_ID) };
}
namespace ZnParticleReal {
enum : unsigned int { ZN_PARTICLE_REAL_FIELDS(ZN_PARTICLE_ID, ZN_PARTICLE_NO_ID, ZN_PARTICLE_ID) };
}
#undef ZN_PARTICLE_ID
#undef ZN_PARTICLE_NO_ID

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
