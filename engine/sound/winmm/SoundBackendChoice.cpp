// The platform's sound device on Windows: the system's wave output, with its
// MIDI sequencer for MIDI music.
#include "engine/sound/SoundBackend.h"
#include "engine/sound/winmm/WaveOutBackend.h"

std::unique_ptr<SoundBackend> OpenDeviceBackend(std::string& why)
{
    auto waveOut = std::make_unique<WaveOutBackend>();
    if (!waveOut->Open(why))
        return nullptr;
    return waveOut;
}
