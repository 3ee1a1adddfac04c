/*
 * Resolves an image name on disk; without a ZnVexelApp, GraphicsFilename is skipped, and null
 * counts as empty.
 */
#include "engine/render/ImagePath.h"

#include "engine/core/ZnFiles.h"
#include "engine/render/ZnVexelApp.h"

std::string ResolveImagePath(const char* name)
{
    ZnString path = name ? name : "";
    if (auto* app = dynamic_cast<ZnVexelApp*>(ZnGetApp()); app && IsRelativePath(path))
        path = app->GraphicsFilename(path);
    return ResolvePath(path.c_str()).str();
}
