// The mix the wave output plays: effects and one music track, each at its
// volume (0 to 100), added into 16-bit stereo blocks at 44100 Hz. Safe to use
// from the game's thread while the output thread mixes.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/sound/winmm/PcmDecode.h"

class WaveMixer {
public:
    // Starts `pcm` for the effect `owner` (any address that names it); false
    // when all kMaxEffects voices play already.
    static constexpr std::size_t kMaxEffects = 16;
    bool PlayEffect(std::shared_ptr<const Pcm> pcm, const void* owner, bool loop);
    void StopEffect(const void* owner);  // every voice of it
    bool EffectPlaying(const void* owner) const;
    void StopEffects();
    void SetEffectsVolume(int percent);

    // The music track, in place of the one before.
    void PlayMusic(std::shared_ptr<const Pcm> pcm, bool loop);
    void StopMusic();
    bool MusicPlaying() const;
    void SetMusicVolume(int percent);

    // The next `frames` frames of the mix into out[2 * frames]; voices that
    // have played to their end (and do not loop) are let go.
    void Mix(std::int16_t* out, std::size_t frames);

private:
    struct Voice {
        std::shared_ptr<const Pcm> pcm;
        const void* owner = nullptr;  // null: the music
        std::size_t at = 0;           // the next frame
        bool loop = false;
    };

    mutable std::mutex m_lock;
    std::vector<Voice> m_voices;
    int m_effectsVolume = 100;
    int m_musicVolume = 70;
};
