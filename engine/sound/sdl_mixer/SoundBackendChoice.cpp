// The platform's sound device on Linux: SDL_mixer.
#include "engine/sound/SoundBackend.h"
#include "engine/sound/sdl_mixer/MixerBackend.h"

std::unique_ptr<SoundBackend> OpenDeviceBackend(std::string& why)
{
    auto mixer = std::make_unique<MixerBackend>();
    if (!mixer->Open(why))
        return nullptr;
    return mixer;
}
