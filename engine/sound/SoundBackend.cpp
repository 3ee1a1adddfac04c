// Chooses the sound back end: the platform's device (the OpenDevice.cpp of
// the device back end the platform's choice file names), else the null one.
#include "engine/sound/SoundBackend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/ZnFiles.h"
#include "engine/sound/ZnSoundEnabledApp.h"
#include "engine/sound/null/NullBackend.h"

namespace {

// Never destroyed: effects with static lifetime may outlive this library's statics.
SoundBackend* g_backend = nullptr;

SoundBackend* Choose()
{
    const char* forced = std::getenv("ZN_SOUND");
    if (forced && std::strcmp(forced, "null") == 0)
        return new NullBackend;
    std::string why;
    if (auto device = OpenDeviceBackend(why))
        return device.release();
    std::fprintf(stderr, "sound: no sound device (%s); playing without sound\n", why.c_str());
    return new NullBackend;
}

}  // namespace

SoundBackend& TheSoundBackend()
{
    if (!g_backend)
        g_backend = Choose();
    return *g_backend;
}

void CloseSoundBackend()
{
    if (g_backend)
        g_backend->Close();
}

std::string ResolveSoundPath(const char* name)
{
    ZnString path = name ? name : "";
    if (auto* app = dynamic_cast<ZnSoundEnabledApp*>(ZnGetApp()); app && IsRelativePath(path))
        path = app->SoundFilename(path);
    return ResolvePath(path.c_str()).str();
}
