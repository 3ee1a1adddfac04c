// The kind and the declared size of a picture file, read from its first
// bytes, so that the image reader can refuse a file that declares more than
// a game shows (PictureLimits.h) before any decoder sees it. Internal to the
// render kernel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// GIF is not among them: its decoder searches the file for any image it can
// decode, so no header check could bound what it allocates.
enum class ImageKind { Unknown, Png, Bmp, Jpeg };

struct DeclaredImageSize {
    ImageKind kind = ImageKind::Unknown;
    std::int64_t width = 0;   // as the file declares them (a JPEG's first
    std::int64_t height = 0;  // frame); 0 when the header is cut short
};

// Reads the kind and declared size of the picture in `data`.
DeclaredImageSize ReadDeclaredImageSize(const unsigned char* data, std::size_t size);

// True when the picture in `data` is a PNG, BMP or JPEG whose declared
// size is within the limits; otherwise false with the reason in `why`.
bool CheckDeclaredImageSize(const unsigned char* data, std::size_t size, std::string& why);
