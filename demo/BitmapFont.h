// Text for the playfield, drawn with font.png: 192 glyphs (ASCII 32 to 127,
// then Latin-1's U+00A0 to U+00FF: é, ë, ü, ß, à, ö, ñ, ...) of 12 x 16
// pixels, each in a tile with a transparent pixel around it, in a 16 x 12
// grid, made by make_assets.py. Glyph 127 is a small gem. Text is UTF-8
// (bytes that are no UTF-8 read as Windows-1252); other characters are drawn
// as "?".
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
