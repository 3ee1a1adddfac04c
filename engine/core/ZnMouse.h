// The mouse cursor's show counter, as the platform keeps it: ShowMouse(true)
// adds one, ShowMouse(false) takes one away, and the cursor is visible while
// the counter is 0 or more. It starts at 0 (visible). The render kernel, which
// owns the window, installs a hook that makes the cursor follow the counter.
#pragma once

#include "engine/core/CoreExport.h"

// Changes the counter and returns its new value; then calls the hook (when
// one is installed) with whether the cursor is now visible.
ZNCORE_API int ShowMouse(bool show);

// True while the counter is 0 or more.
ZNCORE_API bool IsMouseShown();

// The function that shows or hides the cursor; null removes it. Installing a
// hook calls it once with the current visibility. Main thread only, like
// ShowMouse.
using ShowMouseHook = void (*)(bool visible);
ZNCORE_API void SetShowMouseHook(ShowMouseHook hook);
