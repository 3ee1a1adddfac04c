// Text for the playfield, drawn with font.png: 96 glyphs (ASCII 32 to 127) of
// 12 x 16 pixels, each in a tile with a transparent pixel around it, in a
// 16 x 6 grid, made by make_assets.py. Glyph 127 is a
// small gem. Other characters are drawn as "?".
#pragma once

#include <cstdint>

#include "engine/render/ZnTiledOverlay.h"

class BitmapFont {
public:
    static constexpr int GlyphWidth = 12;
    static constexpr int GlyphHeight = 16;

    bool Load(const char* path);

    // Draws `text` with its top-left corner at (x, y), `scale` times the
    // glyph size, tinted with `argb`.
    void Draw(void* target, const char* text, int x, int y, float scale = 1.0f, std::uint32_t argb = 0xFFFFFFFF);
    // The same, centred on x.
    void DrawCentred(void* target, const char* text, int x, int y, float scale = 1.0f,
                     std::uint32_t argb = 0xFFFFFFFF);
    static int TextWidth(const char* text, float scale = 1.0f);

private:
    ZnTiledOverlay m_glyphs{0};
};
