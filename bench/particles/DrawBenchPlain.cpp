// The particle draw benchmark without Google Benchmark (which is not built
// for Windows): the same scenes as bench_particles_draw on the renderers of
// this platform, each run for at least 0.2 s after a warm-up frame, printed
// as one line each: the frame's time less that of an empty frame, per particle.
//
//   bench_particles_draw_plain [renderer ...]    (default: recorder direct3d)
#include <cstdio>
#include <string>
#include <vector>

#include "DrawScene.h"

int main(int argc, char** argv)
{
    std::vector<std::string> renderers(argv + 1, argv + argc);
    if (renderers.empty())
        renderers = {"recorder", "direct3d"};
    std::printf("%-44s %12s %14s %10s %8s\n", "case", "per_particle", "empty_frame_ms", "submits", "frames");
    int failures = 0;
    for (const std::string& renderer : renderers)
        for (auto path : {ZnRenderTarget::DrawPath::PerSprite, ZnRenderTarget::DrawPath::Batched})
            for (int count : {1000, 10000})
                for (int pixels : {16, 32})
                    for (bool rotated : {false, true}) {
                        const DrawSetup setup{renderer.c_str(), path, count, pixels, rotated};
                        DrawScene scene;
                        std::string why;
                        if (!scene.Open(setup, why)) {
                            std::printf("%-44s skipped: %s\n", setup.Name().c_str(), why.c_str());
                            ++failures;
                            continue;
                        }
                        const double empty = scene.EmptyFrameSeconds();
                        scene.FrameSeconds();  // textures made, queues grown
                        const auto submitsBefore = scene.Target().SubmitCount();
                        double total = 0;
                        int frames = 0;
                        while (total < 0.2 || frames < 5) {
                            total += scene.FrameSeconds();
                            ++frames;
                        }
                        std::printf("%-44s %9.1f ns %14.2f %10.1f %8d\n", setup.Name().c_str(),
                                    (total / frames - empty) / count * 1e9, empty * 1e3,
                                    static_cast<double>(scene.Target().SubmitCount() - submitsBefore) / frames,
                                    frames);
                        std::fflush(stdout);
                    }
    return failures ? 1 : 0;
}
