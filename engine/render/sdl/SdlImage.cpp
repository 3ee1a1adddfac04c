// Pictures decoded and PNG files written with SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/RenderBackEnd.h"
#include "engine/render/sdl/SdlImageDecode.h"

bool DecodeImageFile(const unsigned char* data, std::size_t size, std::vector<std::uint32_t>& argb, int& width,
                     int& height, std::string& why)
{
    return DecodeImageBytes(data, size, argb, width, height, why);
}

bool WritePngFile(const char* path, const std::vector<std::uint32_t>& argb, int width, int height, std::string& why)
{
    // The surface borrows the pixels of `argb` instead of copying them, so the vector must stay
    // unchanged and hold width * height values until the save is done.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), width, height,
                                                              32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    const bool ok = surface && IMG_SavePNG(surface, path) == 0;
    if (!ok)
        why = std::string(path) + ": " + SDL_GetError();
    // Frees the surface alone, as the pixels belong to `argb`; a null surface is accepted.
    SDL_FreeSurface(surface);
    return ok;
}
