#include "platform/dialogs/DialogUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// a * b / c rounded to the nearest, halves away from zero.
int MulDiv(int a, int b, int c)
{
    const std::int64_t p = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = c / 2;
    return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

}  // namespace

DialogBaseUnits DialogFontBaseUnits(const std::string&, int pointSize)
{
    // Every dialog font is measured as the 8-point "MS Sans Serif" the
    // templates were laid out with, scaled by its size.
    DialogBaseUnits units;
    if (pointSize > 0 && pointSize != 8) {
        units.cx = std::max(1, static_cast<int>(std::lround(6.0 * pointSize / 8.0)));
        units.cy = std::max(1, static_cast<int>(std::lround(13.0 * pointSize / 8.0)));
    }
    return units;
}

int DialogUnitsToPixelsX(const DialogBaseUnits& units, int x) { return MulDiv(x, units.cx, 4); }

int DialogUnitsToPixelsY(const DialogBaseUnits& units, int y) { return MulDiv(y, units.cy, 8); }

void MapDialogRect(const DialogBaseUnits& units, RECT* rect)
{
    if (!rect)
        return;
    rect->left = DialogUnitsToPixelsX(units, rect->left);
    rect->right = DialogUnitsToPixelsX(units, rect->right);
    rect->top = DialogUnitsToPixelsY(units, rect->top);
    rect->bottom = DialogUnitsToPixelsY(units, rect->bottom);
}

int DialogFontPixelSize(const DialogBaseUnits& units) { return std::max(6, units.cy - 3); }
