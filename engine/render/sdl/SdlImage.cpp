// ZnImage on SDL_image: every image is kept as a 32-bit ARGB surface.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/ZnImage.h"
#include "engine/render/sdl/SdlRenderTarget.h"

namespace {

SDL_Surface* LoadArgb(const char* path, std::string& why)
{
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) {
        why = std::string(path) + ": " + IMG_GetError();
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb)
        why = std::string(path) + ": " + SDL_GetError();
    return argb;
}

}  // namespace

std::shared_ptr<ZnImage> ZnImage::Load(const char* path, const char* alphaPath, std::string& why)
{
    SDL_Surface* surface = LoadArgb(path, why);
    if (!surface)
        return nullptr;
    if (alphaPath) {
        SDL_Surface* mask = LoadArgb(alphaPath, why);
        if (!mask) {
            SDL_FreeSurface(surface);
            return nullptr;
        }
        if (mask->w != surface->w || mask->h != surface->h) {
            why = std::string(alphaPath) + ": the opacity image is not the size of " + path;
            SDL_FreeSurface(mask);
            SDL_FreeSurface(surface);
            return nullptr;
        }
        for (int y = 0; y < surface->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            const auto* m = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(mask->pixels) + y * mask->pitch);
            for (int x = 0; x < surface->w; ++x) {
                const Uint32 brightness = (((m[x] >> 16) & 0xFF) + ((m[x] >> 8) & 0xFF) + (m[x] & 0xFF)) / 3;
                row[x] = (row[x] & 0x00FFFFFF) | brightness << 24;
            }
        }
        SDL_FreeSurface(mask);
    }
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    return std::shared_ptr<ZnImage>(new ZnImage(surface));
}

ZnImage::ZnImage(SDL_Surface* surface) : m_surface(surface), m_width(surface->w), m_height(surface->h) {}

ZnImage::~ZnImage()
{
    SdlRenderTarget::ForgetImage(this);
    SDL_FreeSurface(m_surface);
}
