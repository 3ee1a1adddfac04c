// The render kernel's free functions and the per-layer position shifts.
#pragma once

#include "engine/sound/SoundExport.h"

// Number of Z layers that carry a position shift; overlays on other layers are
// drawn unshifted.
constexpr int VEXEL_LAYERS = 1024;

// Added to the position of every overlay on layer z when it is drawn (for
// scrolling or shaking a whole layer). All zero at start.
extern ZNVEXEL_API float g_fShiftX[VEXEL_LAYERS];
extern ZNVEXEL_API float g_fShiftY[VEXEL_LAYERS];

namespace VEXEL {

// Drops every input event (keys, characters, mouse, wheel) queued so far;
// none of them reaches the application's notifications.
ZNVEXEL_API void FlushInputQueue();

// The kernel's name and version with the renderer in use, e.g.
// "Vexel 1.0 (software)". Valid until the renderer changes.
ZNVEXEL_API const char* EngineVersionString();

// true: the kernel may pick a hardware-accelerated renderer ($SDL_RENDER_DRIVER
// names one); false: it keeps to the software renderer. An open window
// changes its renderer before its next frame.
ZNVEXEL_API void AutoEnable3D(bool enable);
ZNVEXEL_API bool AutoEnable3DEnabled();

// True while the game's window is open and not full screen.
ZNVEXEL_API bool IsWindowed();

// The size of the game's screen in game pixels: what OffScreen measures
// against. The application sets it when it opens its window; 800x600 until then.
ZNVEXEL_API int ScreenWidth();
ZNVEXEL_API int ScreenHeight();
ZNVEXEL_API void SetScreenSize(int width, int height);

}  // namespace VEXEL
