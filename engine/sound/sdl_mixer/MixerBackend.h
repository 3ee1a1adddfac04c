// The sound back end on SDL_mixer: effects on 16 channels, one music track.
#pragma once

#include <SDL_mixer.h>

#include "engine/sound/SoundBackend.h"

class MixerBackend final : public SoundBackend {
public:
    ~MixerBackend() override;
    // Opens the sound device; false with the reason when there is none.
    bool Open(std::string& why);
    void Close() override;

    const char* Name() const override { return "SDL_mixer"; }
    std::unique_ptr<SoundClip> LoadClip(const std::string& path, std::string& why) override;
    bool PlayClip(SoundClip& clip, bool loop) override;
    void StopClip(SoundClip& clip) override;
    bool ClipPlaying(const SoundClip& clip) const override;
    void StopAllClips() override;
    void SetEffectsVolume(int percent) override;
    bool PlayMusic(const std::string& path, bool loop, std::string& why) override;
    void StopMusic() override;
    bool MusicPlaying() const override;
    void SetMusicVolume(int percent) override;

private:
    bool EnsureOpen();

    bool m_open = false;
    int m_effectsVolume = 100;
    int m_musicVolume = 70;
    Mix_Music* m_music = nullptr;
};
