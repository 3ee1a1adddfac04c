// ZnImage: a loaded image in memory, shared by the overlays that draw it.
// Internal to the render kernel; the draw targets make their textures from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

class ZnImage {
public:
    // Reads `path` (any format SDL_image reads). With `alphaPath`, the second
    // image's brightness becomes the first one's opacity (sizes must match).
    // Null on failure, with the reason in `why`.
    static std::shared_ptr<ZnImage> Load(const char* path, const char* alphaPath, std::string& why);
    ~ZnImage();
    ZnImage(const ZnImage&) = delete;
    ZnImage& operator=(const ZnImage&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    SDL_Surface* Surface() const { return m_surface; }  // 32-bit ARGB

    // The texture made from this image by the target it was last drawn to
    // (see SdlRenderTarget); 0 owner when none.
    mutable std::uint64_t m_textureOwner = 0;
    mutable void* m_texture = nullptr;

private:
    explicit ZnImage(SDL_Surface* surface);
    ZnImage(int width, int height);  // without pixels (the headless kernel)
    SDL_Surface* m_surface;
    int m_width;
    int m_height;
};
