// What the preview and render commands of znfx share: the command-line
// options, the application object that resolves image names, and loading an
// effect file into a fresh particle system.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/ZnVexelApp.h"

class ZnParticleSystem;

struct ZnFxShape {
    std::string path;
    int a = 1, b = 1, n = 1;
};

struct ZnFxOptions {
    std::string file;
    int width = 320, height = 240;
    int x = -1, y = -1;  // where the effect starts; -1: the centre
    int frames = 60;
    int every = 1;       // render: draw every n-th frame
    int columns = 0;     // render: frames per row of the strip; 0: one row
    unsigned background = 0xFF000000;
    unsigned seed = 1;
    std::string out;
    std::vector<ZnFxShape> shapes;  // custom shapes, numbered in this order
};

// Built-in images are looked for below the program's folder (the build tree
// copies them there), then where an install puts them relative to that folder
// (../share/zngame/ beside bin/, whatever the prefix); relative names of custom shapes are relative to the
// working folder (made absolute when the options are read).
class ZnFxApp : public ZnVexelApp {
public:
    ZnFxApp();
    ZnString GraphicsFilename(ZnString name) const override;
};

// A new system with the built-in and the given custom shapes and the effect of
// `options.file`; null (with the reason in `why`) when the file does not load.
// `effectName` receives the name to fire it by.
std::unique_ptr<ZnParticleSystem> LoadEffectSystem(const ZnFxOptions& options, std::string& effectName,
                                                   std::string& why);

int RunPreview(const ZnFxOptions& options);
int RunRender(const ZnFxOptions& options);
