// A platform with no sound device back end yet (the browser): no device
// opens, so the null back end plays.
#include "engine/sound/SoundBackend.h"

std::unique_ptr<SoundBackend> OpenDeviceBackend(std::string& why)
{
    why = "this platform has no sound device back end";
    return nullptr;
}
