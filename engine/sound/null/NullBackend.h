// The sound back end without a sound device: files are checked, nothing is heard.
#pragma once

#include "engine/sound/SoundBackend.h"

// Holds no state: volume and stop calls do nothing, and a clip that loaded is still refused by
// PlayClip. PlayMusic can return true while MusicPlaying stays false, so a caller must not wait
// for music or an effect to be reported as playing.
class NullBackend final : public SoundBackend {
public:
    const char* Name() const override { return "null"; }
    std::unique_ptr<SoundClip> LoadClip(const std::string& path, std::string& why) override;
    bool PlayClip(SoundClip&, bool) override { return false; }
    void StopClip(SoundClip&) override {}
    bool ClipPlaying(const SoundClip&) const override { return false; }
    void StopAllClips() override {}
    void SetEffectsVolume(int) override {}
    bool PlayMusic(const std::string& path, bool loop, std::string& why) override;
    void StopMusic() override {}
    bool MusicPlaying() const override { return false; }
    void SetMusicVolume(int) override {}
};
