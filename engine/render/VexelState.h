// What the VEXEL functions report, set by the application as it opens and
// closes its window. Internal to the render kernel.
#pragma once

namespace VexelState {

void SetWindowed(bool windowed);
// The renderer in use ("software", "opengl", ...); null when none.
void SetRendererName(const char* name);

}  // namespace VexelState
