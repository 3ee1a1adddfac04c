// ZnWave: a sound effect. The class-wide settings (on/off, volume 0 to 100)
// are the player's sound-effect options; they apply to every effect at once,
// also to those playing.
#pragma once

#include <memory>
#include <string>

#include "engine/sound/SoundExport.h"

class SoundClip;

class ZNVEXEL_API ZnWave {
public:
    // Sound effects on or off; off stops the effects playing. On at start.
    static bool Enabled();
    static void Enable(bool enabled);
    // The effects volume, 0 to 100 (values outside are clamped); 100 at start.
    static int GetDefaultVolume();
    static void SetDefaultVolume(int volume);

    ZnWave();
    // Loads `path` (WAV, OGG ...); a relative path is resolved by the
    // application's SoundFilename.
    explicit ZnWave(const char* path);
    ~ZnWave();  // stops it
    ZnWave(const ZnWave&) = delete;
    ZnWave& operator=(const ZnWave&) = delete;

    // Replaces what was loaded; false (LoadError says why) when it cannot be read.
    bool Load(const char* path);
    bool IsLoaded() const { return m_clip != nullptr; }
    const char* LoadError() const { return m_error.c_str(); }

    // Starts the effect (again, on a free channel); false when sound effects
    // are off, nothing is loaded or no channel is free.
    bool Play(bool loop = false);
    // Stops every playing instance of this effect.
    void Stop();
    bool IsPlaying() const;

private:
    std::unique_ptr<SoundClip> m_clip;
    std::string m_error;
};
