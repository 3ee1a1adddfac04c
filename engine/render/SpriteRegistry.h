// The overlays registered with the kernel, drawn every frame in Z order.
// Internal to the render kernel; overlays add and remove themselves.
#pragma once

#include <cstddef>

class ZnOverlay;
class ZnRenderTarget;

namespace SpriteRegistry {

void Add(ZnOverlay* overlay);     // at the end of its Z layer
void Remove(ZnOverlay* overlay);  // safe while the frame is being drawn
void ZOrderChanged();             // a registered overlay changed its Z position

// The frame's sprite work: OnAnimate and UpdatePositionAndAngle for every
// registered overlay, then OnOffScreen for those with an image that lie off screen.
void AnimateAll();
// Draws every registered overlay, lowest Z first; equal Z in order of registration.
void DrawAll(ZnRenderTarget* target);
std::size_t Count();

}  // namespace SpriteRegistry
