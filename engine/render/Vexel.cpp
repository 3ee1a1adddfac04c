// The VEXEL functions.
#include "engine/render/Vexel.h"

#include <string>

#include "engine/render/VexelState.h"
#include "engine/render/VexelWindow.h"

namespace {

bool g_auto3D = true;
bool g_windowed = false;
int g_screenWidth = 800;
int g_screenHeight = 600;
std::string g_renderer;
std::string g_version;

}  // namespace

namespace VexelState {

void SetWindowed(bool windowed) { g_windowed = windowed; }
void SetRendererName(const char* name) { g_renderer = name ? name : ""; }

}  // namespace VexelState

namespace VEXEL {

void FlushInputQueue()
{
    FlushVexelInput();
}

const char* EngineVersionString()
{
    // Short enough for the start dialog's engine line.
    std::string text = "Vexel 1.0";
    if (!g_renderer.empty())
        text += " (" + g_renderer + ")";
    if (text != g_version)  // an earlier answer stays valid while nothing changed
        g_version = text;
    return g_version.c_str();
}

void AutoEnable3D(bool enable) { g_auto3D = enable; }
bool AutoEnable3DEnabled() { return g_auto3D; }
bool IsWindowed() { return g_windowed; }
int ScreenWidth() { return g_screenWidth; }
int ScreenHeight() { return g_screenHeight; }

void SetScreenSize(int width, int height)
{
    if (width > 0 && height > 0) {
        g_screenWidth = width;
        g_screenHeight = height;
    }
}

}  // namespace VEXEL
