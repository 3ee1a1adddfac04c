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

#include <cstdint>
#include <string>

#include "AllocationCounter.h"
#include "DrawScene.h"

namespace {

void BM_Draw(benchmark::State& state, DrawSetup setup)
{
    DrawScene scene;
    std::string why;
    if (!scene.Open(setup, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const double empty = scene.EmptyFrameSeconds();  // the cost of a frame without particles, to take off
    scene.FrameSeconds();                            // textures made, queues grown

    double total = 0;
    const std::uint64_t before = allocations::Count();
    for (auto _ : state)
        total += scene.FrameSeconds();
    const std::uint64_t allocs = allocations::Count() - before;
    const double frames = static_cast<double>(state.iterations());
    state.counters["per_particle"] = (total / frames - empty) / setup.particles * 1e9;  // ns
    state.counters["empty_frame_ms"] = empty * 1e3;
    state.counters["submits_per_frame"] = static_cast<double>(scene.Target().SubmitCount()) / (frames + 1);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    // Every particle is on screen and drawn: none may die off screen.
    if (scene.ParticleCount() != setup.particles)
        state.SkipWithError("particles died while drawn");
}

void RegisterAll()
{
    for (const char* renderer : {"recorder", "software", "opengl"})
        for (auto path : {ZnRenderTarget::DrawPath::PerSprite, ZnRenderTarget::DrawPath::Batched})
            for (int count : {1000, 10000})
                for (int pixels : {16, 32})
                    for (bool rotated : {false, true}) {
                        const DrawSetup setup{renderer, path, count, pixels, rotated};
                        benchmark::RegisterBenchmark(("BM_Draw/" + setup.Name()).c_str(), BM_Draw, setup)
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
