// Decoding a picture held in memory with SDL_image, after its declared size
// was checked (DeclaredImageSize.h). Apart from the file reading so that the
// image fuzz target runs the very decoder the game uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The pixels of the PNG, BMP or JPEG picture in `data` as 0xAARRGGBB,
// row by row; false with the reason in `why` (a picture declaring more than
// a game shows is refused before it is decoded).
bool DecodeImageBytes(const unsigned char* data, std::size_t size, std::vector<std::uint32_t>& argb, int& width,
                      int& height, std::string& why);
