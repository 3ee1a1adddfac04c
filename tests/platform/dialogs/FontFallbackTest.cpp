// The family the FLTK back end draws a text in has every character of it,
// for names in several scripts and in Windows-1252 bytes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Utf8Text.h"
#include "platform/dialogs/fltk/FontFallback.h"

TEST(FontFallback, TheChosenFamilyHasEveryCharacterOfTheText)
{
    const struct {
        const char* text;
        bool fallback;  // the dialog's own family lacks some of it
    } cases[] = {
        {"Zo\u00eb \u03a9mega", false},
        {"Zo\xEB", false},  // Windows-1252 ë
        {"Zo\u00eb \u03a9mega \u65e5\u672c", true},
        {"\U0001F3B2\u265E", true},  // a die and a knight
    };
    for (const auto& c : cases) {
        const std::string chosen = FamilyShowing("sans", c.text);
        EXPECT_EQ(!chosen.empty(), c.fallback) << c.text << " -> " << chosen;
        const std::string family = chosen.empty() ? "sans" : chosen;
        const std::string text = c.text;
        for (size_t at = 0; at < text.size();) {
            const char32_t ch = NextCodePoint(text, at);
            EXPECT_TRUE(ch == U' ' || FamilyCovers(family, ch)) << c.text << ": U+" << std::hex << unsigned(ch)
                                                                 << " not in " << family;
        }
    }
}

TEST(FontFallback, TextNoFontHasKeepsTheDialogFamily)
{
    EXPECT_EQ(FamilyShowing("sans", "Zo\u00eb \u0378"), "");
}
