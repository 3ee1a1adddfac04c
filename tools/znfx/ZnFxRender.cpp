// znfx render: the effect's frames, drawn without a screen, side by side in
// one PNG. Frame 1 shows the effect just started; each later frame follows
// one update and is drawn, as in a game, whether it is kept or not.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/ZnRandom.h"
#include "engine/render/Vexel.h"
#include "engine/render/ZnRenderTarget.h"
#include "particles/ZnParticleSystem.h"
#include "tools/znfx/ZnFxApp.h"

namespace {

// The surface only borrows `argb`: it points straight at the vector's memory, so the vector must
// stay alive and unresized until SDL_FreeSurface, which leaves the pixels alone. The const_cast is
// there because SDL takes a non-const pointer; saving only reads. A row is `width * 4` bytes with
// no padding.
bool SaveStrip(const std::vector<std::uint32_t>& argb, int width, int height, const std::string& path)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), width, height,
                                                              32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return false;
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

int RunRender(const ZnFxOptions& options)
{
    ZnFxApp app;  // resolves the image names; no window
    VEXEL::SetScreenSize(options.width, options.height);
    // Seeded before the effect is loaded and started, so that any random draws made there already
    // belong to the repeatable sequence.
    RandomSeed(options.seed);

    std::string name, why;
    std::unique_ptr<ZnParticleSystem> system = LoadEffectSystem(options, name, why);
    if (!system) {
        std::fprintf(stderr, "znfx: %s: %s\n", options.file.c_str(), why.c_str());
        return 1;
    }
    std::unique_ptr<ZnRenderTarget> target =
        ZnRenderTarget::CreateOffscreen(options.width, options.height, "software", &why);
    if (!target) {
        std::fprintf(stderr, "znfx: no offscreen renderer: %s\n", why.c_str());
        return 1;
    }

    // Rounded up, because frame 1 is kept and then each `every`-th after it: 10 frames with every
    // = 4 give (10 + 3) / 4 = 3, namely frames 1, 5 and 9. Both values must be at least 1, or the
    // divisions here and below fail.
    const int shown = (options.frames + options.every - 1) / options.every;
    const int columns = options.columns > 0 ? std::min(options.columns, shown) : shown;
    const int rows = (shown + columns - 1) / columns;
    const int stripWidth = columns * options.width, stripHeight = rows * options.height;
    // Filled with the background first, so that cells left over in the last row look like empty
    // frames: 3 frames in 2 columns make 2 rows and leave one cell unused.
    std::vector<std::uint32_t> strip(static_cast<size_t>(stripWidth) * static_cast<size_t>(stripHeight),
                                     options.background);
    std::vector<std::uint32_t> frame;

    // A negative coordinate stands for "not given" and selects the centre on that axis.
    const int x = options.x >= 0 ? options.x : options.width / 2, y = options.y >= 0 ? options.y : options.height / 2;
    system->DoEffect(name.c_str(), x, y);
    int drawn = 0, peak = 0, endedAt = 0;
    for (int f = 1; f <= options.frames; ++f) {
        if (f > 1)
            system->UpdateEffects();
        peak = std::max(peak, system->ParticleCount());
        // Keeps the first frame without a running effect; 0 can mean "never" since frames count
        // from 1. The loop goes on regardless, so the strip has its full number of frames.
        if (!endedAt && system->RunningCount() == 0)
            endedAt = f;
        // Every frame is drawn, as in a game: drawing is what kills a
        // particle off screen. Only every `every`-th is kept.
        target->Clear(options.background);
        system->DrawTo(target.get());
        if ((f - 1) % options.every != 0)
            continue;
        if (!target->ReadPixels(frame)) {
            std::fprintf(stderr, "znfx: cannot read the frame back\n");
            return 1;
        }
        // Cells fill left to right, then down: with 2 columns the third kept frame (drawn = 2)
        // lands at ox = 0, oy = one frame height.
        const int ox = (drawn % columns) * options.width, oy = (drawn / columns) * options.height;
        // Copied row by row because a strip row is longer than a frame row: with two 320-pixel
        // columns it holds 640 pixels.
        for (int row = 0; row < options.height; ++row)
            std::copy_n(frame.begin() + static_cast<long>(row) * options.width, options.width,
                        strip.begin() + (static_cast<long>(oy + row) * stripWidth + ox));
        ++drawn;
    }
    if (!SaveStrip(strip, stripWidth, stripHeight, options.out)) {
        std::fprintf(stderr, "znfx: cannot write %s: %s\n", options.out.c_str(), SDL_GetError());
        return 1;
    }
    std::printf("%s: %d frames of \"%s\" in %s (%dx%d); at most %d particles; %s\n", options.file.c_str(), drawn,
                name.c_str(), options.out.c_str(), stripWidth, stripHeight, peak,
                endedAt ? ("ended at frame " + std::to_string(endedAt)).c_str() : "still running at the end");
    return 0;
}
