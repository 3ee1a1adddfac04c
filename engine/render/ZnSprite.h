// ZnSprite: a tiled overlay that takes part in the game's events; usually
// registered, so that the kernel draws it every frame.
#pragma once

#include "engine/render/ZnEvent.h"
#include "engine/render/ZnTiledOverlay.h"

class ZNVEXEL_API ZnSprite : public ZnTiledOverlay, public ZnEvent {
public:
    // A sprite on layer `zpos`, registered at once when `registerNow`.
    ZnSprite(int zpos, bool registerNow);
    ~ZnSprite() override;
};
