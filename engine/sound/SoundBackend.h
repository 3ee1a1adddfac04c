// The sound back end behind ZnWave and ZnMidi: the platform's (SDL_mixer on
// Linux, the system's wave output and MIDI sequencer on Windows), or the null
// back end when there is no sound device. Internal to the sound library;
// chosen in SoundBackend.cpp, the platform's device by its choice file
// (cmake/platforms/<platform>.cmake, ZN_SOUND_DEVICE).
#pragma once

#include <memory>
#include <string>

// A loaded effect; made and played by one back end.
class SoundClip {
public:
    virtual ~SoundClip() = default;
};

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    virtual const char* Name() const = 0;
    // Closes the device; the next use opens it again.
    virtual void Close() {}

    // Null with the reason in `why` when `path` cannot be loaded.
    virtual std::unique_ptr<SoundClip> LoadClip(const std::string& path, std::string& why) = 0;
    virtual bool PlayClip(SoundClip& clip, bool loop) = 0;
    virtual void StopClip(SoundClip& clip) = 0;  // every channel playing it
    virtual bool ClipPlaying(const SoundClip& clip) const = 0;
    virtual void StopAllClips() = 0;
    virtual void SetEffectsVolume(int percent) = 0;

    virtual bool PlayMusic(const std::string& path, bool loop, std::string& why) = 0;
    virtual void StopMusic() = 0;
    virtual bool MusicPlaying() const = 0;
    virtual void SetMusicVolume(int percent) = 0;
};

// The platform's back end on its sound device (the OpenDevice.cpp of the
// device back end the build compiles, sdl_mixer/ or winmm/); null with the
// reason when there is no device.
std::unique_ptr<SoundBackend> OpenDeviceBackend(std::string& why);

// The back end in use, opened on first use: the platform's unless there is no
// sound device (then the null one, with one line on standard error saying
// why) or $ZN_SOUND is "null".
SoundBackend& TheSoundBackend();
// Closes the device (the next use opens it again). Clips stay valid.
void CloseSoundBackend();

// The path a game's sound name stands for: relative names through the
// application's SoundFilename, then resolved on disk.
std::string ResolveSoundPath(const char* name);
