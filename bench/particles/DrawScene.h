// One running effect drawn into a target, frame by frame: what the draw
// benchmarks measure (bench_particles_draw with Google Benchmark, and
// bench_particles_draw_plain where Google Benchmark is not built, as for Windows).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ZnRenderTarget.h"
#include "engine/render/ZnTiledOverlay.h"
#include "particles/ZnGenericEffect.h"

struct DrawSetup {
    const char* renderer;  // "recorder", or a renderer CreateOffscreen knows ("software", "opengl", "direct3d")
    ZnRenderTarget::DrawPath path;
    int particles;
    int pixels;  // 16 or 32
    bool rotated;

    // "renderer/path/count/16px/upright", as the benchmarks are named.
    std::string Name() const;
};

class DrawScene {
public:
    static constexpr int kWidth = 640, kHeight = 480;

    // The target, the shape and the effect's particles: additive, coloured,
    // 80 % opaque, at random places (the same ones every run), turned by a
    // random angle when `rotated`. False with `why` when something is missing.
    bool Open(const DrawSetup& setup, std::string& why);

    // A frame: clear, DrawTo (without the particles: `empty`), read the pixels
    // back (which waits until the renderer has drawn everything). Seconds.
    double FrameSeconds(bool empty = false);
    // The least of 20 empty frames.
    double EmptyFrameSeconds();

    ZnRenderTarget& Target() { return *m_target; }
    int ParticleCount() const { return m_effect ? m_effect->ParticleCount() : 0; }

private:
    std::unique_ptr<ZnRenderTarget> m_target;
    std::unique_ptr<ZnTiledOverlay> m_shape;
    std::unique_ptr<ZnGenericEffect> m_effect;
    std::vector<std::uint32_t> m_pixels;
};
