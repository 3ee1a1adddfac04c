// Drawing the particles of a running effect: the particle system's DrawTo for
// 1 thousand and 10 thousand additive particles of 16 and 32 pixels, turned
// and not, on SDL's software renderer and on its OpenGL renderer (needs a
// display: Mesa's llvmpipe under Xvfb), each with one draw call per particle
// and with one batched geometry call per texture; and the same DrawTo into a
// target that records the draws without drawing them (our own cost: pushing
// each particle's state into its shape and queuing the draw).
//
// A frame is: clear, DrawTo, and reading the pixels back (which waits until
// the renderer has drawn everything). "per_particle" is the frame's time
// less that of an empty frame, per particle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/ZnRandom.h"
#include "engine/render/Vexel.h"
#include "engine/render/ZnRenderTarget.h"
#include "engine/render/ZnTiledOverlay.h"
#include "particles/ZnGenericEffect.h"
#include "particles/ZnGenericParticle.h"
#include "particles/ZnParticleSystem.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct Setup {
    const char* renderer;  // "software", "opengl" or "recorder"
    ZnRenderTarget::DrawPath path;
    int particles;
    int pixels;  // 16 or 32
    bool rotated;
};

using Clock = std::chrono::steady_clock;

double FrameSeconds(ZnRenderTarget& target, ZnEffect* effect, std::vector<std::uint32_t>& pixels)
{
    const auto start = Clock::now();
    target.Clear(0xFF000000);
    if (effect)
        effect->DrawTo(&target);
    target.Flush();
    target.ReadPixels(pixels);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_Draw(benchmark::State& state, Setup setup)
{
    VEXEL::SetScreenSize(kWidth, kHeight);
    std::string why;
    std::unique_ptr<ZnRenderTarget> target =
        std::string(setup.renderer) == "recorder" ? ZnRenderTarget::CreateRecorder(kWidth, kHeight)
                                                  : ZnRenderTarget::CreateOffscreen(kWidth, kHeight, setup.renderer, &why);
    if (!target) {
        state.SkipWithError(("no " + std::string(setup.renderer) + " target: " + why).c_str());
        return;
    }
    target->SetDrawPath(setup.path);
    ZnTiledOverlay shape(480);
    const std::string image = std::string(ZN_SOURCE_DIR) + (setup.pixels == 16 ? "/particles/basic/dot.png"
                                                                                 : "/particles/basic/bigdot.png");
    if (!shape.Init(image.c_str(), nullptr, 1, 1, 1)) {
        state.SkipWithError(shape.LoadError());
        return;
    }

    RandomSeed(3);
    ZnGenericEffect effect;
    for (int i = 0; i < setup.particles; ++i) {
        auto* p = new ZnGenericParticle;
        p->Life = -1;
        p->ShapeOverlay = &shape;
        p->AdditiveBlending = true;
        p->UseColor = true;
        p->Color = 0x2080FF;
        p->AlphaBlending = true;
        p->Opacity = 0.8;
        p->XSize = p->YSize = 1;
        p->X = RandomRange(setup.pixels, kWidth - setup.pixels);
        p->Y = RandomRange(setup.pixels, kHeight - setup.pixels);
        p->Rotation = setup.rotated ? RandomRange(1, 359) : 0;
        effect.AddParticle(p);
    }

    std::vector<std::uint32_t> pixels;
    // The cost of a frame without particles, to take off.
    double empty = 1e9;
    for (int i = 0; i < 20; ++i)
        empty = std::min(empty, FrameSeconds(*target, nullptr, pixels));
    FrameSeconds(*target, &effect, pixels);  // textures made, queues grown

    double total = 0;
    const std::uint64_t before = allocations::Count();
    for (auto _ : state)
        total += FrameSeconds(*target, &effect, pixels);
    const std::uint64_t allocs = allocations::Count() - before;
    const double frames = static_cast<double>(state.iterations());
    state.counters["per_particle"] = (total / frames - empty) / setup.particles * 1e9;  // ns
    state.counters["empty_frame_ms"] = empty * 1e3;
    state.counters["submits_per_frame"] =
        static_cast<double>(target->SubmitCount()) / (frames + 1);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    // Every particle is on screen and drawn: none may die off screen.
    if (effect.ParticleCount() != setup.particles)
        state.SkipWithError("particles died while drawn");
}

void RegisterAll()
{
    struct Path {
        const char* name;
        ZnRenderTarget::DrawPath path;
    };
    const Path paths[] = {{"sprite", ZnRenderTarget::DrawPath::PerSprite},
                          {"batched", ZnRenderTarget::DrawPath::Batched}};
    for (const char* renderer : {"recorder", "software", "opengl"})
        for (const Path& path : paths)
            for (int count : {1000, 10000})
                for (int pixels : {16, 32})
                    for (bool rotated : {false, true}) {
                        const std::string name = std::string("BM_Draw/") + renderer + "/" + path.name + "/" +
                                                 std::to_string(count) + "/" + std::to_string(pixels) + "px/" +
                                                 (rotated ? "rotated" : "upright");
                        benchmark::RegisterBenchmark(name.c_str(), BM_Draw,
                                                     Setup{renderer, path.path, count, pixels, rotated})
                            ->Unit(benchmark::kMillisecond)
                            ->MinTime(0.2);
                    }
}

}  // namespace

int main(int argc, char** argv)
{
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
