// Dialog units to pixels: the one place where template sizes become pixels.
//
// A horizontal dialog unit is a quarter of the dialog font's average
// character width, a vertical one an eighth of its height (the font's base
// units). "MS Sans Serif" at 8 points has 6 x 13 pixels; other fonts and
// sizes scale from that.
#pragma once

#include <string>

#include "platform/dialogs/MfcExport.h"
#include "platform/system/WinTypes.h"

struct DialogBaseUnits {
    int cx = 6;   // average character width in pixels
    int cy = 13;  // character height in pixels
};

ZNMFC_API DialogBaseUnits DialogFontBaseUnits(const std::string& font, int pointSize);
// Converts a rectangle from dialog units to pixels (in place).
ZNMFC_API void MapDialogRect(const DialogBaseUnits& units, RECT* rect);
ZNMFC_API int DialogUnitsToPixelsX(const DialogBaseUnits& units, int x);
ZNMFC_API int DialogUnitsToPixelsY(const DialogBaseUnits& units, int y);
// The font's pixel size the back ends draw text with.
ZNMFC_API int DialogFontPixelSize(const DialogBaseUnits& units);

// The frame around a dialog's client area: GetWindowRect is the client
// rectangle grown by these.
inline constexpr int kDialogFrame = 3;     // left, right and bottom edge
inline constexpr int kDialogCaption = 22;  // title bar and top edge
