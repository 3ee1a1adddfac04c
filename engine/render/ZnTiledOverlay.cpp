/*
 * Hands construction and tile loading on to ZnOverlay; Init returns the result of LoadTiles
 * unchanged.
 */
#include "engine/render/ZnTiledOverlay.h"

ZnTiledOverlay::ZnTiledOverlay(int zpos) : ZnOverlay(zpos) {}
ZnTiledOverlay::~ZnTiledOverlay() = default;

bool ZnTiledOverlay::Init(const char* path, const char* alphaPath, int columns, int rows, int count)
{
    return LoadTiles(path, alphaPath, columns, rows, count);
}
