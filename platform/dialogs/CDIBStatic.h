// Pictures in dialogs: CDib holds a device-independent bitmap read from a BMP
// file; CDIBStatic is a picture control that shows one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialogs/Controls.h"

class ZNMFC_API CDib {
public:
    // Reads an uncompressed BMP file (1, 4, 8, 24 or 32 bits per pixel);
    // FALSE, and empty, when the file is missing or not such a BMP.
    BOOL Load(const char* path);
    // The same from the bytes of a BMP file.
    BOOL LoadFromMemory(const unsigned char* data, std::size_t size);
    void Free();
    BOOL IsValid() const { return m_width > 0 && m_height > 0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Width * Height pixels, top row first, 0xRRGGBB each.
    const std::vector<std::uint32_t>& Pixels() const { return m_pixels; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

// How file names are resolved before a picture is read: the program sets it
// (the game library hands it the core library's resolver, so that backslashes
// and letter case work as for every other file). Without one, backslashes
// become "/".
// Returns the previous one.
using ZnPathResolver = std::string (*)(const char* path);
ZNMFC_API ZnPathResolver AfxSetPathResolver(ZnPathResolver resolver);

class ZNMFC_API CDIBStatic : public CStatic {
public:
    // Loads `path` into m_DIB and shows it; FALSE (and an empty picture) when it cannot be read.
    BOOL LoadDib(const char* path);
    // Shows m_DIB as it is now (after changing or freeing it).
    void UpdateDib();
    // Frees the picture and shows nothing.
    void RemoveDib();
    BOOL IsValidDib() const { return m_DIB.IsValid(); }

    CDib m_DIB;
};
