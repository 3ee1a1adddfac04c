/*
 * Draws single-line text from a glyph sheet, one tile per byte, with a fixed advance that makes
 * width a plain multiplication.
 */
#include "BitmapFont.h"

#include <cstring>

bool BitmapFont::Load(const char* path)
{
    return m_glyphs.Init(path, nullptr, 16, 6, 96);
}

int BitmapFont::TextWidth(const char* text, float scale)
{
    // Two characters at scale 2 give 2 * 12 * 2 = 48.
    return int(std::strlen(text) * GlyphWidth * scale);
}

void BitmapFont::Draw(void* target, const char* text, int x, int y, float scale, std::uint32_t argb)
{
    m_glyphs.SetScale(scale, scale);
    m_glyphs.SetColor(argb);
    const float w = GlyphWidth * scale;
    for (int i = 0; text[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ')
            continue;
        // Tiles start at the space, so 'A' (65) is tile 33.
        m_glyphs.SetCurrentImage(c >= 32 && c <= 127 ? c - 32 : '?' - 32);
        // Scaling is about the tile's centre, so place the centre.
        m_glyphs.SetScreenPosCenter(int(x + w * i + w / 2), int(y + GlyphHeight * scale / 2));
        m_glyphs.DrawTo(target);
    }
}

void BitmapFont::DrawCentred(void* target, const char* text, int x, int y, float scale, std::uint32_t argb)
{
    Draw(target, text, x - TextWidth(text, scale) / 2, y, scale, argb);
}
