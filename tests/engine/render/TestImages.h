// Test images made on the fly: solid blocks and tile grids written as PNG
// files into a folder of the build tree. The files are written here (stored,
// uncompressed PNG), so that they are the same on every platform and back end.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testimages {

// The folder of this test program's images (its own: test programs run in parallel).
inline std::filesystem::path Folder()
{
    const char* bin = std::getenv("ZN_BINARY_DIR");
    const std::string program = std::filesystem::path(::testing::internal::GetArgvs().at(0)).stem().string();
    std::filesystem::path dir = std::filesystem::path(bin ? bin : ".") / "testhome" / ("images-" + program);
    std::filesystem::create_directories(dir);
    return dir;
}

namespace png {

inline std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc(out.data() + start, out.size() - start));
}

}  // namespace png

// Writes a width x height PNG whose pixel (x, y) is pixel(x, y) (0xAARRGGBB).
template <class F> std::string Write(const std::string& name, int width, int height, F pixel)
{
    // The rows, each after filter byte 0, as RGBA.
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixel(x, y);
            for (int shift : {16, 8, 0, 24})
                raw.push_back(static_cast<std::uint8_t>(p >> shift));
        }
    }
    // zlib with stored blocks.
    std::vector<std::uint8_t> z{0x78, 0x01};
    for (std::size_t at = 0; at == 0 || at < raw.size();) {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        if (n == 0)
            break;
    }
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    png::Put32(z, b << 16 | a);

    std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    png::Put32(header, static_cast<std::uint32_t>(width));
    png::Put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
    png::Chunk(file, "IHDR", header);
    png::Chunk(file, "IDAT", z);
    png::Chunk(file, "IEND", {});
    const std::string path = (Folder() / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
    return path;
}

inline std::string Solid(const std::string& name, int width, int height, std::uint32_t argb)
{
    return Write(name, width, height, [argb](int, int) { return argb; });
}

// The colour of tile i of a grid test image.
inline std::uint32_t TileColor(int i)
{
    static const std::uint32_t colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                           0xFFFF00FF, 0xFF00FFFF, 0xFF808080, 0xFFFFFFFF};
    return colors[i % 8];
}

// A grid of columns x rows tiles of `tile` pixels, tile i (row by row) in TileColor(i).
inline std::string Grid(const std::string& name, int columns, int rows, int tile)
{
    return Write(name, columns * tile, rows * tile,
                 [=](int x, int y) { return TileColor(y / tile * columns + x / tile); });
}

}  // namespace testimages
