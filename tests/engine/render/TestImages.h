// Test images made on the fly: solid blocks and tile grids written as PNG
// files into a folder of the build tree.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace testimages {

// The folder of this test program's images (its own: test programs run in parallel).
inline std::filesystem::path Folder()
{
    const char* bin = std::getenv("ZN_BINARY_DIR");
    std::filesystem::path dir =
        std::filesystem::path(bin ? bin : "/tmp") / "testhome" / (std::string("images-") + program_invocation_short_name);
    std::filesystem::create_directories(dir);
    return dir;
}

// Writes a width x height PNG whose pixel (x, y) is pixel(x, y) (0xAARRGGBB).
template <class F> std::string Write(const std::string& name, int width, int height, F pixel)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width; ++x)
            row[x] = pixel(x, y);
    }
    const std::string path = (Folder() / name).string();
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

inline std::string Solid(const std::string& name, int width, int height, std::uint32_t argb)
{
    return Write(name, width, height, [argb](int, int) { return argb; });
}

// The colour of tile i of a grid test image.
inline std::uint32_t TileColor(int i)
{
    static const std::uint32_t colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                           0xFFFF00FF, 0xFF00FFFF, 0xFF808080, 0xFFFFFFFF};
    return colors[i % 8];
}

// A grid of columns x rows tiles of `tile` pixels, tile i (row by row) in TileColor(i).
inline std::string Grid(const std::string& name, int columns, int rows, int tile)
{
    return Write(name, columns * tile, rows * tile,
                 [=](int x, int y) { return TileColor(y / tile * columns + x / tile); });
}

}  // namespace testimages
