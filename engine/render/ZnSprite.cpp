#include "engine/render/ZnSprite.h"

ZnSprite::ZnSprite(int zpos, bool registerNow) : ZnTiledOverlay(zpos)
{
    if (registerNow)
        RegisterThis();
}

// ~ZnOverlay takes it out of the frame, without the unregister hook.
ZnSprite::~ZnSprite() = default;
