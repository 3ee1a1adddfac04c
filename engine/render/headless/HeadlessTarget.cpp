// Draw targets of the headless kernel: only recorders (ZnRenderTarget.cpp);
// there are no pixels to read or save.
#include "engine/render/ZnRenderTarget.h"

bool ZnRenderTarget::SavePng(const char* path, std::string* why)
{
    if (why)
        *why = std::string(path ? path : "") + ": this build of the render kernel draws no pixels";
    return false;
}

std::unique_ptr<ZnRenderTarget> ZnRenderTarget::CreateOffscreen(int width, int height, const char* renderer,
                                                               std::string* why)
{
    if (why)
        *why = "this build of the render kernel has no renderer";
    return nullptr;
}
