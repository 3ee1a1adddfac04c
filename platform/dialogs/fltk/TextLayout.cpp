/*
 * Turns a text into display lines by greedy wrapping, with all widths taken from the caller's
 * measure callback. LayOutText cuts the text at line feeds and hands each paragraph to
 * WrapParagraph, which appends to one shared list. The line limit is applied only after everything
 * is wrapped, because only then is it known whether text was cut off.
 */
#include "platform/dialogs/fltk/TextLayout.h"

namespace {

constexpr const char* kEllipsis = "...";

// The lines of one paragraph (no line feeds in it).
void WrapParagraph(const std::string& paragraph, int width, const std::function<int(const std::string&)>& measure,
                   std::vector<std::string>* lines)
{
    std::string line;
    size_t at = 0;
    while (at < paragraph.size()) {
        const size_t end = paragraph.find(' ', at);
        const std::string word = paragraph.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? paragraph.size() : end + 1;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (measure(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.empty())
            lines->push_back(line);
        // The remainder of a broken word stays open for the next word. At width 5 and one pixel a
        // character, "abcdefg hi" gives "abcde", then "fg hi".
        line = word;
        // A word wider than the box: as many characters a line as fit (one at least).
        while (line.size() > 1 && measure(line) > width) {
            // Starting at one guarantees progress even when a single character is wider than the
            // box.
            size_t fit = 1;
            while (fit < line.size() && measure(line.substr(0, fit + 1)) <= width)
                ++fit;
            lines->push_back(line.substr(0, fit));
            line.erase(0, fit);
        }
    }
    // Runs for an empty paragraph too, so blank lines survive and the result has at least one
    // line.
    lines->push_back(line);
}

}  // namespace

std::vector<std::string> LayOutText(const std::string& text, int width, int maxLines,
                                    const std::function<int(const std::string&)>& measure)
{
    std::vector<std::string> lines;
    size_t at = 0;
    for (;;) {
        const size_t end = text.find('\n', at);
        std::string paragraph = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        WrapParagraph(paragraph, width, measure, &lines);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    if (maxLines <= 0 || lines.size() <= static_cast<size_t>(maxLines))
        return lines;
    lines.resize(static_cast<size_t>(maxLines));
    std::string& last = lines.back();
    // May empty the line, leaving just the dots, even if they exceed the width.
    while (!last.empty() && measure(last + kEllipsis) > width)
        last.pop_back();
    while (!last.empty() && last.back() == ' ')
        last.pop_back();
    last += kEllipsis;
    return lines;
}
