// Laying out a control's text in its box: wrapping, line feeds, long words
// and the "..." of a text that does not fit.
#include <gtest/gtest.h>

#include "platform/dialogs/fltk/TextLayout.h"

namespace {

int OnePixelEach(const std::string& text) { return static_cast<int>(text.size()); }

TEST(TextLayout, WrapsShortensAndBreaks)
{
    using Lines = std::vector<std::string>;
    const struct {
        const char* text;
        int width, maxLines;
        Lines lines;
    } cases[] = {
        {"fits", 10, 1, {"fits"}},
        {"", 10, 1, {""}},
        {"The player name Anna is already used.", 16, 0, {"The player name", "Anna is already", "used."}},
        {"one\ntwo three", 20, 0, {"one", "two three"}},
        {"one\r\ntwo", 20, 0, {"one", "two"}},
        {"abcdefghij", 4, 0, {"abcd", "efgh", "ij"}},
        // The 40-character name of the start dialog's one line.
        {"Current Player: Bartholomew Maximilian Featherstonehaugh III", 30, 1, {"Current Player: Bartholomew..."}},
        {"aaa bbb ccc ddd eee", 7, 2, {"aaa bbb", "ccc..."}},
        {"ab cd", 2, 1, {"..."}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayOutText(c.text, c.width, c.maxLines, OnePixelEach), c.lines) << c.text;
}

TEST(TextLayout, EveryLineFitsTheBox)
{
    const std::string text = "Quillmar sends out a free newsletter every month with the latest news about new "
                             "releases, free upgrades, free levels, and more.";
    for (int width = 5; width < 60; ++width)
        for (const std::string& line : LayOutText(text, width, 3, OnePixelEach))
            EXPECT_LE(OnePixelEach(line), width) << line;
}

}  // namespace
