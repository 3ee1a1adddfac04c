// Lines of a text laid out in a box, for back ends whose toolkit does not
// wrap, align and shorten texts the way dialog controls show them. Names no
// toolkit type: the width of a text comes from the caller.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The lines of `text` in a box `width` pixels wide that holds at most
// `maxLines` lines (0: as many as it takes). Words wrap at spaces, a word
// wider than the box is broken, a line feed starts a new line. When the text
// needs more lines than the box holds, the last line shown ends with "..."
// (shortened until it fits). `measure` gives a text's width in pixels.
std::vector<std::string> LayOutText(const std::string& text, int width, int maxLines,
                                    const std::function<int(const std::string&)>& measure);
