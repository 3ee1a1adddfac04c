// ZnImage without pixels: the headless kernel keeps an image's size, read from
// the file's header (PNG or BMP), and draws nothing.
#include <algorithm>
#include <cstdint>
#include <fstream>

#include "engine/render/ZnImage.h"

namespace {

std::uint32_t BigEndian(const unsigned char* b) { return std::uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]; }
std::int32_t LittleEndian(const unsigned char* b)
{
    return static_cast<std::int32_t>(std::uint32_t(b[3]) << 24 | b[2] << 16 | b[1] << 8 | b[0]);
}

// The size of the image in the file at `path`; false (with `why`) when it is
// no PNG or BMP file.
bool ImageSize(const char* path, int& width, int& height, std::string& why)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char head[26] = {};
    if (!in || !in.read(reinterpret_cast<char*>(head), sizeof head)) {
        why = std::string(path) + ": cannot be read";
        return false;
    }
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::equal(kPng, kPng + 8, head) && std::equal(head + 12, head + 16, "IHDR")) {
        width = static_cast<int>(BigEndian(head + 16));
        height = static_cast<int>(BigEndian(head + 20));
    } else if (head[0] == 'B' && head[1] == 'M') {
        width = LittleEndian(head + 18);
        height = LittleEndian(head + 22);
        if (height < 0 && height != INT32_MIN)
            height = -height;  // stored top-down
    } else {
        why = std::string(path) + ": not a PNG or BMP image";
        return false;
    }
    if (width < 1 || height < 1) {
        why = std::string(path) + ": no image size in its header";
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<ZnImage> ZnImage::Load(const char* path, const char* alphaPath, std::string& why)
{
    int width = 0, height = 0;
    if (!ImageSize(path, width, height, why))
        return nullptr;
    if (alphaPath) {
        int alphaWidth = 0, alphaHeight = 0;
        if (!ImageSize(alphaPath, alphaWidth, alphaHeight, why))
            return nullptr;
        if (alphaWidth != width || alphaHeight != height) {
            why = std::string(alphaPath) + ": the opacity image is not the size of " + path;
            return nullptr;
        }
    }
    return std::shared_ptr<ZnImage>(new ZnImage(width, height));
}

ZnImage::ZnImage(int width, int height) : m_surface(nullptr), m_width(width), m_height(height) {}

ZnImage::~ZnImage() = default;
