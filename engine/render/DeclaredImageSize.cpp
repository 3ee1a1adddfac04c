#include "engine/render/DeclaredImageSize.h"

#include <cstring>

#include "platform/dialogs/PictureLimits.h"

namespace {

std::int64_t Be(const unsigned char* p, int bytes)
{
    std::int64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

std::int64_t Le(const unsigned char* p, int bytes)
{
    std::int64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

void ReadPng(const unsigned char* d, std::size_t n, DeclaredImageSize& out)
{
    // The IHDR chunk comes first: length, "IHDR", width, height.
    if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0)
        return;
    // Every chunk up to IEND must lie within the file: the decoder's reader
    // does not stop at the end of the data, and a file cut short (or a chunk
    // longer than the file) kept it decoding stale bytes for minutes.
    std::size_t at = 8;
    for (;;) {
        if (at + 12 > n)
            return;
        const std::size_t length = static_cast<std::size_t>(Be(d + at, 4));
        if (length > n - at - 12)
            return;
        if (std::memcmp(d + at + 4, "IEND", 4) == 0)
            break;
        at += 12 + length;
    }
    out.width = Be(d + 16, 4);
    out.height = Be(d + 20, 4);
}

void ReadBmp(const unsigned char* d, std::size_t n, DeclaredImageSize& out)
{
    if (n < 18)
        return;
    const std::int64_t header = Le(d + 14, 4);
    if (header == 12 && n >= 22) {  // the old core header: read unsigned, as the decoder reads it
        out.width = Le(d + 18, 2);
        out.height = Le(d + 20, 2);
    } else if (header >= 16 && n >= 26) {
        out.width = static_cast<std::int32_t>(Le(d + 18, 4));
        out.height = static_cast<std::int32_t>(Le(d + 22, 4));
    }
    if (out.height < 0)
        out.height = -out.height;  // top-down rows; INT32_MIN fits in 64 bits
}

void ReadJpeg(const unsigned char* d, std::size_t n, DeclaredImageSize& out)
{
    // The segments after the start marker, each "FF <marker> <length>", up to
    // the first start-of-frame, which holds the size.
    std::size_t at = 2;
    while (at + 4 <= n) {
        if (d[at] != 0xFF)
            return;
        const unsigned char marker = d[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // A second start, the end, or a stuffed zero (which the decoder skips
        // as damage): the size is not read past them.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0x00)
            return;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(Be(d + at + 2, 2));
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 <= n) {
                out.height = Be(d + at + 5, 2);
                out.width = Be(d + at + 7, 2);
            }
            return;
        }
        if (length < 2)
            return;
        at += 2 + length;
    }
}

}  // namespace

DeclaredImageSize ReadDeclaredImageSize(const unsigned char* data, std::size_t size)
{
    DeclaredImageSize out;
    if (!data)
        return out;
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) {
        out.kind = ImageKind::Png;
        ReadPng(data, size, out);
    } else if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        out.kind = ImageKind::Bmp;
        ReadBmp(data, size, out);
    } else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        out.kind = ImageKind::Jpeg;
        ReadJpeg(data, size, out);
    }
    return out;
}

bool CheckDeclaredImageSize(const unsigned char* data, std::size_t size, std::string& why)
{
    const DeclaredImageSize declared = ReadDeclaredImageSize(data, size);
    if (declared.kind == ImageKind::Unknown) {
        why = "not an image the game reads (a PNG, BMP or JPEG picture)";
        return false;
    }
    if (declared.width == 0 && declared.height == 0) {
        why = "the picture's header is cut short or damaged";
        return false;
    }
    if (!PictureSizeAllowed(declared.width, declared.height)) {
        why = "the picture declares " + std::to_string(declared.width) + " x " + std::to_string(declared.height) +
              " pixels, more than a game shows (at most " + std::to_string(kMaxPictureSide) + " a side and " +
              std::to_string(kMaxPicturePixels) + " in all)";
        return false;
    }
    return true;
}
