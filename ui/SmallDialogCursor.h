// The rule the message, yes/no and question dialogs share: while one of them
// is on screen the mouse cursor is visible, even when the game hid it.
#pragma once

#include "engine/core/ZnMouse.h"

// Raises the cursor's show counter just to visible (0), never beyond, so that
// a game that hides the cursor again after the dialog needs one
// ShowMouse(false), as before the dialog.
inline void ShowCursorForDialog()
{
    while (!IsMouseShown())
        ShowMouse(true);
}
