// The sound back end behind ZnWave and ZnMidi: SDL_mixer, or the null back
// end when there is no sound device. Internal to the sound library; chosen in
// posix/ or windows/SoundBackendChoice.cpp.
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

// The back end in use, opened on first use: SDL_mixer unless there is no
// sound device (then the null one, with one line on standard error saying
// why) or $ZN_SOUND is "null".
SoundBackend& TheSoundBackend();
// Closes the device (the next use opens it again). Clips stay valid.
void CloseSoundBackend();

// The path a game's sound name stands for: relative names through the
// application's SoundFilename, then resolved on disk.
std::string ResolveSoundPath(const char* name);
