// libFuzzer target for the effect reader. Each input becomes an effect file:
// the library reads it, and when it loads, a copy is started, run for a few
// frames and drawn into a recording target; the effect-file checker of znfx
// reads the same bytes. None of it may crash, leak or step into undefined
// behaviour (build with -DZN_SANITIZE=address,undefined).
//
//   cmake -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DZN_FUZZ=ON ...
//   fuzz_particles_effect -max_total_time=60 corpus/
// The files go to $ZN_FUZZ_DIR (default /dev/shm). Inputs that once crashed
// or ran slowly are kept in tests/particles/fuzz/corpus/ (each runs in a few
// milliseconds): `fuzz_particles_effect tests/particles/fuzz/corpus/*`.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/ZnInifile.h"
#include "engine/core/ZnRandom.h"
#include "engine/render/Vexel.h"
#include "engine/render/ZnRenderTarget.h"
#include "particles/ZnGenericEffect.h"
#include "particles/ZnGenericParticle.h"
#include "particles/ZnParticleShapes.h"
#include "particles/ZnParticleSystem.h"
#include "tools/znfx/ZnFxCheck.h"

namespace {

std::string FilePath()
{
    const char* dir = std::getenv("ZN_FUZZ_DIR");
    return std::string(dir && *dir ? dir : "/dev/shm") + "/zn-effect-fuzz-" + std::to_string(::getpid()) + ".ini";
}

// Running an effect whose kinds emit huge bursts would only measure memory.
bool SmallBursts(const ZnGenericEffect& effect)
{
    for (POSITION pos = effect.Kinds().GetHeadPosition(); pos;) {
        const ZnGenericParticle* kind = ZnGenericParticle::From(effect.Kinds().GetNext(pos));
        if (kind && kind->ParticlesPerEmission > 64)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    VEXEL::SetScreenSize(320, 240);
    const std::string image = std::string(ZN_SOURCE_DIR) + "/particles/basic/sparkle.png";
    ZnParticleShapes::AddCustomShape(image.c_str(), 4, 2, 8);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = FilePath();
    static const struct Cleanup {
        ~Cleanup() { std::remove(path.c_str()); }
    } cleanup;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    CheckEffectText(bytes, ZnFxCheckOptions{});

    RandomSeed(1);
    ZnParticleSystem system;
    ZnEffectLoadError why = ZnEffectLoadError::None;
    if (!system.ReadEffectFile(path.c_str(), &why))
        return 0;
    std::unique_ptr<ZnGenericEffect> definition(ZnParticleSystem::ReadEffect(ZnInifile(path.c_str())));
    if (!definition || !SmallBursts(*definition))
        return 0;
    ZnEffect* effect = system.DoEffectSetShape(definition->GetName(), 160, 120, 0);
    auto recorder = ZnRenderTarget::CreateRecorder(320, 240);
    for (int frame = 0; frame < 30 && system.RunningCount() > 0 && system.ParticleCount() < 5000; ++frame) {
        system.UpdateEffects();
        system.DrawTo(recorder.get());
        if (frame == 3 && system.RunningCount() > 0)
            effect->MoveTo(10, 10);
    }
    return 0;
}
