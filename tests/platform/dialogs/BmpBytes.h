// BMP files made byte by byte for the picture tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

inline void Put(std::vector<unsigned char>& v, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        v.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A BMP file with a 40-byte header; `rows` are the stored rows, padded by the caller.
inline std::vector<unsigned char> Bmp(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
                               const std::vector<unsigned char>& rows, std::uint32_t compression = 0)
{
    std::vector<unsigned char> v = {'B', 'M'};
    const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(palette.size()) * 4;
    Put(v, offset + static_cast<std::uint32_t>(rows.size()), 4);
    Put(v, 0, 4);
    Put(v, offset, 4);
    Put(v, 40, 4);
    Put(v, static_cast<std::uint32_t>(width), 4);
    Put(v, static_cast<std::uint32_t>(height), 4);
    Put(v, 1, 2);
    Put(v, static_cast<std::uint32_t>(bits), 2);
    Put(v, compression, 4);
    Put(v, static_cast<std::uint32_t>(rows.size()), 4);
    Put(v, 2835, 4);
    Put(v, 2835, 4);
    Put(v, static_cast<std::uint32_t>(palette.size()), 4);
    Put(v, 0, 4);
    for (std::uint32_t c : palette)
        Put(v, c, 4);  // B, G, R, 0
    v.insert(v.end(), rows.begin(), rows.end());
    return v;
}

inline void WriteBmp(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
