// What each render back end (engine/render/sdl/, engine/render/d3d9/)
// supplies beside its window (VexelWindow.h): its offscreen targets and its
// image files. The shared layer checks the arguments, reads the files and
// says which file failed; these only make the API calls. Internal to the
// render kernel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZnRenderTarget;

// A target of width x height (both at least 1) on the renderer named
// `renderer` (null: the back end's own default). Null with the reason in `why`.
std::unique_ptr<ZnRenderTarget> OpenOffscreenTarget(int width, int height, const char* renderer, std::string& why);

// The pixels of the PNG, BMP or JPEG picture held in `data` as 0xAARRGGBB,
// row by row; false with the reason in `why` (without the file's name).
bool DecodeImageFile(const unsigned char* data, std::size_t size, std::vector<std::uint32_t>& argb, int& width,
                     int& height, std::string& why);

// Writes width x height pixels (0xAARRGGBB, row by row) to `path` as a PNG
// file; false with the reason in `why`.
bool WritePngFile(const char* path, const std::vector<std::uint32_t>& argb, int width, int height, std::string& why);
