// ZnImage's files on SDL_image; ZnRenderTarget::SavePng on it too.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/ZnFiles.h"
#include "engine/render/ZnImage.h"
#include "engine/render/ZnRenderTarget.h"
#include "engine/render/sdl/SdlImageDecode.h"

bool ZnImage::ReadFile(const char* path, std::vector<std::uint32_t>& argb, int& width, int& height,
                       std::string& why)
{
    // A picture within the limits is far smaller than this as a file.
    constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;
    std::string bytes;
    if (!ReadWholeFile(path, bytes, kMaxFileBytes)) {
        why = std::string(path) + (exists(path) ? ": cannot be read (not a file, or larger than 256 MiB)" : ": no such file");
        return false;
    }
    if (!DecodeImageBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), argb, width, height,
                          why)) {
        why = std::string(path) + ": " + why;
        return false;
    }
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
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), Width(), Height(), 32, Width() * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    const bool ok = surface && IMG_SavePNG(surface, path) == 0;
    if (!ok && why)
        *why = std::string(path) + ": " + SDL_GetError();
    SDL_FreeSurface(surface);
    return ok;
}
