// The largest picture the game and its dialogs load: at most 16 384 pixels a
// side and 16 777 216 pixels in all (4096 x 4096, 64 MiB as 0xAARRGGBB), far
// beyond any screen a game draws on. A file that declares more is refused
// before anything is decoded or allocated, however small the file is.
#pragma once

#include <cstdint>

inline constexpr std::int64_t kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 24;

// True when a picture of `width` x `height` pixels (as declared) may be loaded.
inline bool PictureSizeAllowed(std::int64_t width, std::int64_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}
