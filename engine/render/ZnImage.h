// ZnImage: a loaded image in memory, shared by the overlays that draw it.
// Internal to the render kernel; the draw targets make their textures from it.
// Exported for code that draws on a ZnRenderTarget itself (the render tests).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/SoundExport.h"

class ZNVEXEL_API ZnImage {
public:
    // Reads `path`: a PNG, BMP or JPEG picture of at most 16 384 pixels a
    // side and 16 777 216 in all (PictureLimits.h), refused from its header
    // when it declares more. With `alphaPath`, the second image's brightness becomes the first
    // one's opacity (sizes must match). Null on failure, with the reason in `why`.
    static std::shared_ptr<ZnImage> Load(const char* path, const char* alphaPath, std::string& why);
    // An image of `width` x `height` pixels given row by row as 0xAARRGGBB.
    static std::shared_ptr<ZnImage> FromPixels(int width, int height, std::vector<std::uint32_t> argb);
    ~ZnImage();
    ZnImage(const ZnImage&) = delete;
    ZnImage& operator=(const ZnImage&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The pixels, row by row from the top, as 0xAARRGGBB (not premultiplied).
    const std::uint32_t* Pixels() const { return m_pixels.data(); }

    // The texture made from this image by the target it was last drawn to
    // (see the back end's render target); 0 owner when none.
    mutable std::uint64_t m_textureOwner = 0;
    mutable void* m_texture = nullptr;

private:
    ZnImage(int width, int height, std::vector<std::uint32_t> argb);

    // The pixels of the file at `path` as 0xAARRGGBB, decoded by the back
    // end; false with the reason (naming the file) in `why`.
    static bool ReadFile(const char* path, std::vector<std::uint32_t>& argb, int& width, int& height,
                         std::string& why);

    std::vector<std::uint32_t> m_pixels;
    int m_width;
    int m_height;
};
