// ZnImage: what every back end shares (reading the files, the opacity image,
// ownership); the back end decodes the pictures (DecodeImageFile), its render
// targets make the textures.
#include "engine/render/ZnImage.h"

#include <cstddef>
#include <utility>

#include "engine/core/ZnFiles.h"
#include "engine/render/RenderBackEnd.h"
#include "engine/render/ZnRenderTarget.h"

bool ZnImage::ReadFile(const char* path, std::vector<std::uint32_t>& argb, int& width, int& height,
                       std::string& why)
{
    // The file is read once and the decoder given those very bytes. A picture
    // within the limits is far smaller than this as a file.
    constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;
    std::string bytes;
    if (!ReadWholeFile(path, bytes, kMaxFileBytes)) {
        why = std::string(path) + (exists(path) ? ": cannot be read (not a file, or larger than 256 MiB)" : ": no such file");
        return false;
    }
    if (!DecodeImageFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), argb, width, height,
                         why)) {
        why = std::string(path) + ": " + why;
        return false;
    }
    return true;
}

// The second image is optional and only supplies opacity. A failed read of either image returns
// null, so a caller never gets a half-built image.
std::shared_ptr<ZnImage> ZnImage::Load(const char* path, const char* alphaPath, std::string& why)
{
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!ReadFile(path, pixels, width, height, why))
        return nullptr;
    if (alphaPath) {
        std::vector<std::uint32_t> mask;
        int maskWidth = 0, maskHeight = 0;
        if (!ReadFile(alphaPath, mask, maskWidth, maskHeight, why))
            return nullptr;
        // The loop below indexes both pixel arrays with the same i, so they must be equally long.
        if (maskWidth != width || maskHeight != height) {
            why = std::string(alphaPath) + ": the opacity image is not the size of " + path;
            return nullptr;
        }
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const std::uint32_t m = mask[i];
            // The plain average of red, green and blue: 255, 128 and 1 give 384 / 3 = 128. The
            // second image's own alpha is ignored.
            const std::uint32_t brightness = (((m >> 16) & 0xFF) + ((m >> 8) & 0xFF) + (m & 0xFF)) / 3;
            pixels[i] = (pixels[i] & 0x00FFFFFF) | brightness << 24;
        }
    }
    return std::shared_ptr<ZnImage>(new ZnImage(width, height, std::move(pixels)));
}

std::shared_ptr<ZnImage> ZnImage::FromPixels(int width, int height, std::vector<std::uint32_t> argb)
{
    // Widened before multiplying, so a large width times height does not overflow int.
    if (width < 1 || height < 1 || argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return nullptr;
    return std::shared_ptr<ZnImage>(new ZnImage(width, height, std::move(argb)));
}

ZnImage::ZnImage(int width, int height, std::vector<std::uint32_t> argb)
    : m_pixels(std::move(argb)), m_width(width), m_height(height)
{
}

ZnImage::~ZnImage()
{
    // Textures are tied to this image's address, so the live targets must drop theirs before it
    // goes.
    ZnRenderTarget::ForgetImage(this);
}
