// Chooses the sound back end: the one place that knows them all.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/sound/SoundBackend.h"
#include "engine/sound/null/NullBackend.h"
#include "engine/sound/sdl_mixer/MixerBackend.h"

namespace {

// Never destroyed: effects with static lifetime may outlive this library's statics.
SoundBackend* g_backend = nullptr;
MixerBackend* g_mixer = nullptr;  // g_backend when it is the mixer

SoundBackend* Choose()
{
    const char* forced = std::getenv("ZN_SOUND");
    if (forced && std::strcmp(forced, "null") == 0)
        return new NullBackend;
    auto* mixer = new MixerBackend;
    std::string why;
    if (mixer->Open(why)) {
        g_mixer = mixer;
        return mixer;
    }
    delete mixer;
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
    if (g_mixer)
        g_mixer->Close();
}

