/*
 * Mixes effects and one music track into 16-bit stereo from a shared list of voices. A voice
 * without an owner is the music, any other an effect, and the stop and query methods select by
 * that. Control calls and Mix take the same lock, so voices and volumes can be changed from
 * another thread while sound is produced. A new volume is heard from the next Mix.
 */
#include "engine/sound/winmm/WaveMixer.h"

#include <algorithm>

// `owner` must not be null, or the voice would count as music, and `pcm` must not be null because
// Mix reads through it. One owner may have several voices, each counted towards the limit.
bool WaveMixer::PlayEffect(std::shared_ptr<const Pcm> pcm, const void* owner, bool loop)
{
    std::lock_guard lock(m_lock);
    const auto effects = std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.owner; });
    if (static_cast<std::size_t>(effects) >= kMaxEffects)
        return false;
    m_voices.push_back({std::move(pcm), owner, 0, loop});
    return true;
}

void WaveMixer::StopEffect(const void* owner)
{
    std::lock_guard lock(m_lock);
    std::erase_if(m_voices, [owner](const Voice& v) { return v.owner == owner; });
}

bool WaveMixer::EffectPlaying(const void* owner) const
{
    std::lock_guard lock(m_lock);
    return std::any_of(m_voices.begin(), m_voices.end(), [owner](const Voice& v) { return v.owner == owner; });
}

void WaveMixer::StopEffects()
{
    std::lock_guard lock(m_lock);
    std::erase_if(m_voices, [](const Voice& v) { return v.owner != nullptr; });
}

void WaveMixer::SetEffectsVolume(int percent)
{
    std::lock_guard lock(m_lock);
    m_effectsVolume = percent;
}

void WaveMixer::PlayMusic(std::shared_ptr<const Pcm> pcm, bool loop)
{
    std::lock_guard lock(m_lock);
    std::erase_if(m_voices, [](const Voice& v) { return v.owner == nullptr; });
    m_voices.push_back({std::move(pcm), nullptr, 0, loop});
}

void WaveMixer::StopMusic()
{
    std::lock_guard lock(m_lock);
    std::erase_if(m_voices, [](const Voice& v) { return v.owner == nullptr; });
}

bool WaveMixer::MusicPlaying() const
{
    std::lock_guard lock(m_lock);
    return std::any_of(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.owner == nullptr; });
}

void WaveMixer::SetMusicVolume(int percent)
{
    std::lock_guard lock(m_lock);
    m_musicVolume = percent;
}

void WaveMixer::Mix(std::int16_t* out, std::size_t frames)
{
    std::vector<int> sum(frames * 2, 0);
    std::lock_guard lock(m_lock);
    for (Voice& v : m_voices) {
        const int volume = v.owner ? m_effectsVolume : m_musicVolume;
        const std::vector<std::int16_t>& s = v.pcm->samples;
        const std::size_t total = v.pcm->Frames();
        // `total > 0` keeps an empty looping voice from being read at frame 0 after the wrap.
        for (std::size_t f = 0; f < frames && total > 0; ++f) {
            if (v.at >= total) {
                if (!v.loop)
                    break;
                v.at = 0;
            }
            sum[2 * f] += s[2 * v.at] * volume / 100;
            sum[2 * f + 1] += s[2 * v.at + 1] * volume / 100;
            ++v.at;
        }
    }
    // A one-shot voice that ended exactly with this block goes now, so EffectPlaying does not
    // report it until the next Mix.
    std::erase_if(m_voices, [](const Voice& v) { return !v.loop && v.at >= v.pcm->Frames(); });
    // Clamped only after the voices are added up: two at 20000 make 40000, which becomes 32767
    // instead of wrapping to a negative sample.
    for (std::size_t i = 0; i < frames * 2; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
}
