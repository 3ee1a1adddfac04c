// MyParticle: the base for a game's own particles.
//
// A MyParticle holds one generic particle (all zero when made) through a
// counted holder and hands every operation from GetBool to OnDeath on to it,
// so it moves, fades, emits and draws exactly as a particle of an effect file
// with the same properties. A game's class overrides what it wants to change
// and must provide Spawn and Copy; EmitBase and Clone give the held particle's
// own Spawn and Copy (generic particles, owned by the caller).
//
// Copying a MyParticle (its copy constructor or assignment) copies the held
// particle, so that a game's Copy can be `return new MyGame(*this);` and gets
// an independent particle with the same data.
#pragma once

#include "app/ZnExport.h"
#include "particles/ZnParticle.h"
#include "particles/ZnRefs.h"

class ZnGenericParticle;

class ZNGAME_API MyParticle : public ZnParticle {
public:
    MyParticle();
    MyParticle(const MyParticle& other);
    MyParticle& operator=(const MyParticle& other);
    ~MyParticle() override;

    ZnParticle* Spawn() override = 0;
    ZnParticle* Copy() override = 0;

    bool GetBool(unsigned int id, bool& value) const override;
    bool GetInt(unsigned int id, int& value) const override;
    bool GetDouble(unsigned int id, double& value) const override;
    bool SetBool(unsigned int id, bool value) override;
    bool SetInt(unsigned int id, int value) override;
    bool SetDouble(unsigned int id, double value) override;
    void SetColor(unsigned long color) override;
    void SetShape(ZnTiledOverlay* shape) override;
    void Update(ZnEffect* effect) override;
    void DrawTo(void* target) override;
    void Animate(int frame) override;
    void XPos(int x) override;
    void YPos(int y) override;
    void Emit(int count) override;
    void OnDeath() override;

    // The held particle's Spawn() and Copy(): generic particles, owned by the
    // caller (Spawn is null when the held particle emits nothing).
    ZnParticle* EmitBase();
    ZnParticle* Clone();

private:
    AUTO_PTR<ZnGenericParticle>* m_held;  // one counted reference
};
