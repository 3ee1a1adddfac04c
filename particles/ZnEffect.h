// ZnEffect: a named group of particles, as the game receives it from
// ZnGameApp::DoEffect.
//
// The particle system keeps loaded definitions (the particle kinds of one
// effect file, never run) and running effects (copies of a definition started
// at a screen position). A running effect is valid while it has live
// particles: the particle system deletes it in the first frame update that
// leaves it without any, and in StopAllEffects. Game-loop thread only.
#pragma once

#include "engine/core/ZnString.h"

class ZnParticle;

class ZnEffect {
public:
    virtual ~ZnEffect() = default;  // deletes every particle the effect owns

    // Gives the kinds that use a custom shape custom shape `index` (counted
    // from 0 in the order the game added them). -1, or an index beyond the
    // custom shapes, changes nothing.
    virtual void SetCustomShape(int index) = 0;
    // Places the emitter kinds at (x, y) and starts a live copy of each.
    virtual void Start(int x, int y) = 0;
    // Moves every live emitter to (x, y); particles emitted earlier stay.
    virtual void MoveTo(int x, int y) = 0;
    virtual ZnString GetName() = 0;
    // A new effect with copies of all particles and kinds; the caller owns it.
    virtual ZnEffect* Copy() = 0;
    // Advances one frame: deletes the dead particles, then updates the rest.
    virtual void Update() = 0;
    // Draws every live particle, later ones over earlier ones.
    virtual void DrawTo(void* target) = 0;
    // Deletes every live particle; the kinds stay.
    virtual void Stop() = 0;
    // Deletes every live particle and every kind.
    virtual void Clear() = 0;
    virtual int ParticleCount() = 0;  // live particles
    // Appends a particle kind / a live particle; the effect takes ownership.
    // Null is ignored.
    virtual void AddParticleKind(ZnParticle* kind) = 0;
    virtual void AddParticle(ZnParticle* particle) = 0;
};
