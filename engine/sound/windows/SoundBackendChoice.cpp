// Chooses the sound back end on Windows: the null one until sound is played
// through the system there; says so once unless $ZN_SOUND asks for it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/sound/SoundBackend.h"
#include "engine/sound/null/NullBackend.h"

SoundBackend& TheSoundBackend()
{
    // Never destroyed: effects with static lifetime may outlive this library's statics.
    static SoundBackend* backend = [] {
        const char* forced = std::getenv("ZN_SOUND");
        if (!forced || std::strcmp(forced, "null") != 0)
            std::fprintf(stderr, "sound: this build plays no sound on Windows yet; playing without sound\n");
        return new NullBackend;
    }();
    return *backend;
}

void CloseSoundBackend() {}
