// ZnTiledOverlay: an overlay whose image is a grid of tiles, one of which is
// drawn at a time (animation frames, shape variants).
#pragma once

#include "engine/render/ZnOverlay.h"

class ZNVEXEL_API ZnTiledOverlay : public ZnOverlay {
public:
    explicit ZnTiledOverlay(int zpos = 0);
    ~ZnTiledOverlay() override;

    // Loads `path` as `columns` x `rows` equal tiles of which the first
    // `count` (row by row) are images: (1, 1, 1) is a single image, (4, 2, 8)
    // two rows of four. `alphaPath` as for ZnOverlay::Init (usually null).
    // False, keeping no image, when the file cannot be read or the numbers do
    // not describe a grid (any below 1, count above columns x rows, or tiles
    // smaller than a pixel); LoadError() says why.
    bool Init(const char* path, const char* alphaPath, int columns, int rows, int count);
    using ZnOverlay::Init;
};
