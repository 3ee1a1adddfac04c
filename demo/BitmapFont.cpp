/*
 * Draws UTF-8 text as one row of equal-width cells. Draw decodes each code point, maps it to a
 * tile and moves the single m_glyphs overlay from cell to cell, setting scale and tint anew on
 * every call.
 */
#include "BitmapFont.h"

#include <cstring>
#include <string_view>

#include "engine/core/Utf8Text.h"

namespace {

// The glyph of a character: ASCII 32-127 first, then Latin-1's U+00A0-U+00FF.
int GlyphOf(char32_t c)
{
    if (c >= 32 && c <= 127)
        return static_cast<int>(c - 32);
    // The 96 ASCII tiles come first: é (0xE9) gives 96 + 233 - 160 = 169.
    if (c >= 0xA0 && c <= 0xFF)
        return static_cast<int>(96 + c - 0xA0);
    return '?' - 32;
}

}  // namespace

bool BitmapFont::Load(const char* path)
{
    return m_glyphs.Init(path, nullptr, 16, 12, 192);
}

int BitmapFont::TextWidth(const char* text, float scale)
{
    // Counts characters, not bytes, to agree with Draw's columns; the fraction is cut off.
    return int(CharacterCount(text) * GlyphWidth * scale);
}

void BitmapFont::Draw(void* target, const char* text, int x, int y, float scale, std::uint32_t argb)
{
    m_glyphs.SetScale(scale, scale);
    m_glyphs.SetColor(argb);
    const float w = GlyphWidth * scale;
    const std::string_view all(text);
    int column = 0;
    for (std::size_t at = 0; at < all.size(); ++column) {
        const char32_t c = NextCodePoint(all, at);  // UTF-8; other bytes as Windows-1252
        // Blanks draw nothing, but the loop's ++column still leaves their gap.
        if (c == ' ' || c == 0xA0)
            continue;
        m_glyphs.SetCurrentImage(GlyphOf(c));
        // Scaling is about the tile's centre, so place the centre.
        m_glyphs.SetScreenPosCenter(int(x + w * column + w / 2), int(y + GlyphHeight * scale / 2));
        m_glyphs.DrawTo(target);
    }
}

void BitmapFont::DrawCentred(void* target, const char* text, int x, int y, float scale, std::uint32_t argb)
{
    Draw(target, text, x - TextWidth(text, scale) / 2, y, scale, argb);
}
