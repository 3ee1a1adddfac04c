// Which installed font family shows a text. The FLTK back end draws each
// text in one font, with no fallback per glyph: a text with characters the
// dialog's font lacks is drawn whole in a family that has them. Asks
// fontconfig only; names no toolkit type.
#pragma once

#include <string>
#include <string_view>

// The family to draw `text` (UTF-8) in instead of `family`: empty when
// `family`'s font has every character of the text (or no installed font has
// more of them), else the family of the installed font that has the most of
// them, outline fonts in one colour preferred.
std::string FamilyShowing(const std::string& family, std::string_view text);

// True when the font fontconfig picks for `family` has a glyph for `c`.
bool FamilyCovers(const std::string& family, char32_t c);
