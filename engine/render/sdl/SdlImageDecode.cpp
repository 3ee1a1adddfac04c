#include "engine/render/sdl/SdlImageDecode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/render/DeclaredImageSize.h"
#include "platform/dialogs/PictureLimits.h"

bool DecodeImageBytes(const unsigned char* data, std::size_t size, std::vector<std::uint32_t>& argb, int& width,
                      int& height, std::string& why)
{
    if (!CheckDeclaredImageSize(data, size, why))
        return false;
    // The decoder of the kind the header names, called directly: SDL_image's
    // own choice goes by what each of its decoders recognises anywhere in the
    // bytes (a JPEG header with "<svg" further on went to the SVG decoder).
    SDL_RWops* in = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!in) {
        why = SDL_GetError();
        return false;
    }
    SDL_Surface* loaded = nullptr;
    switch (ReadDeclaredImageSize(data, size).kind) {
    case ImageKind::Png: loaded = IMG_LoadPNG_RW(in); break;
    case ImageKind::Bmp: loaded = IMG_LoadBMP_RW(in); break;
    case ImageKind::Jpeg: loaded = IMG_LoadJPG_RW(in); break;
    case ImageKind::Unknown: break;
    }
    SDL_RWclose(in);
    if (!loaded) {
        const char* error = IMG_GetError();
        why = error && *error ? error : "the picture cannot be decoded";
        return false;
    }
    if (!PictureSizeAllowed(loaded->w, loaded->h)) {  // a frame of no pixels
        why = "the picture has " + std::to_string(loaded->w) + " x " + std::to_string(loaded->h) + " pixels";
        SDL_FreeSurface(loaded);
        return false;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        why = SDL_GetError();
        return false;
    }
    width = converted->w;
    height = converted->h;
    argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<const Uint8*>(converted->pixels) + y * converted->pitch,
                    static_cast<std::size_t>(width) * 4);
    SDL_FreeSurface(converted);
    return true;
}
