// ZnImage's files on SDL_image; ZnRenderTarget::SavePng on it too.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/render/ZnImage.h"
#include "engine/render/ZnRenderTarget.h"

// The outputs are set only once both the load and the conversion have worked. On failure they keep
// their old values and only `why` changes.
bool ZnImage::ReadFile(const char* path, std::vector<std::uint32_t>& argb, int& width, int& height,
                       std::string& why)
{
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) {
        why = std::string(path) + ": " + IMG_GetError();
        return false;
    }
    // Whatever format the file had, the result has four bytes a pixel, which the row copy below
    // relies on. The loaded surface is freed before the check, so the failure path has nothing
    // left to release.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        why = std::string(path) + ": " + SDL_GetError();
        return false;
    }
    width = converted->w;
    height = converted->h;
    argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Rows are copied one by one because a surface's pitch may be wider than its pixels, while
    // `argb` has no gaps. With a width of 3, row 2 starts at element 6 and takes 12 bytes.
    for (int y = 0; y < height; ++y)
        std::memcpy(argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<const Uint8*>(converted->pixels) + y * converted->pitch,
                    static_cast<std::size_t>(width) * 4);
    SDL_FreeSurface(converted);
    return true;
}

bool ZnRenderTarget::SavePng(const char* path, std::string* why)
{
    std::vector<std::uint32_t> pixels;
    if (!ReadPixels(pixels)) {
        if (why)
            *why = std::string("the pixels of the ") + RendererName() +
                   " target cannot be read (a recorder has none; full screen scales them)";
        return false;
    }
    // The surface only borrows the memory of `pixels`, so the vector must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), Width(), Height(), 32, Width() * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    const bool ok = surface && IMG_SavePNG(surface, path) == 0;
    if (!ok && why)
        *why = std::string(path) + ": " + SDL_GetError();
    SDL_FreeSurface(surface);
    return ok;
}
