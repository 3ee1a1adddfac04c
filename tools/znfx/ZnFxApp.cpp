/*
 * Resolves image names for the znfx commands and builds the particle system they run. Image lookup
 * tries the program's folder first, then the installed data. Loading sets up the shapes before it
 * reads the effect file; a missing shape only warns, while an effect file that fails yields null
 * and a reason.
 */
#include "tools/znfx/ZnFxApp.h"

#include <cstdio>

#include "engine/core/ZnFiles.h"
#include "engine/core/ZnInifile.h"
#include "particles/ZnEffectKeys.h"
#include "particles/ZnParticleShapes.h"
#include "particles/ZnParticleSystem.h"

ZnFxApp::ZnFxApp() : ZnVexelApp("znfx") {}

ZnString ZnFxApp::GraphicsFilename(ZnString name) const
{
    ZnString beside = RootDir() + name;
    if (exists(beside))
        return beside;
    ZnString installed = RootDir() + ZNFX_DATA_FROM_BIN "/" + name;
    return exists(installed) ? installed : beside;
}

std::unique_ptr<ZnParticleSystem> LoadEffectSystem(const ZnFxOptions& options, std::string& effectName,
                                                   std::string& why)
{
    if (!ZnParticleSystem::LoadBasicShapes())
        std::fprintf(stderr, "znfx: warning: not every built-in shape image loaded\n");
    // Custom shapes belong to the class, not to one system, so those of an earlier load must go
    // first or the numbering would not start afresh.
    ZnParticleShapes::RemoveCustomShapes();
    for (const ZnFxShape& shape : options.shapes)
        if (!ZnParticleSystem::AddCustomShape(shape.path.c_str(), shape.a, shape.b, shape.n))
            std::fprintf(stderr, "znfx: warning: custom shape %s did not load; the shapes after it move up\n",
                         shape.path.c_str());
    auto system = std::make_unique<ZnParticleSystem>();
    ZnEffectLoadError error = ZnEffectLoadError::None;
    if (!system->ReadEffectFile(options.file.c_str(), &error)) {
        why = exists(options.file.c_str()) ? DescribeLoadError(error) : DescribeLoadError(ZnEffectLoadError::NoFile);
        return nullptr;
    }
    effectName = ZnInifile(options.file.c_str()).GetValue(kEffectSection, kEffectNameKey).c_str();
    return system;
}
