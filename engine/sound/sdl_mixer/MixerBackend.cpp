/*
 * Plays effects and music through SDL_mixer, opening the device when a load or play call needs it.
 * Stop calls, queries and volume changes leave a closed device closed; volumes are remembered and
 * applied by Open. The device can be opened again after Close, and m_open guards the calls that
 * need it.
 */
#include "engine/sound/sdl_mixer/MixerBackend.h"

#include <SDL.h>

#include "engine/sound/sdl_mixer/QuietAlsa.h"

namespace {

constexpr int kChannels = 16;

class MixerClip final : public SoundClip {
public:
    explicit MixerClip(Mix_Chunk* chunk) : chunk(chunk) {}
    ~MixerClip() override { Mix_FreeChunk(chunk); }  // halts the channels playing it first
    Mix_Chunk* chunk;
};

int MixVolume(int percent)
{
    // Scales to the mixer's range of 0 to 128, rounding down: 70 percent gives 70 * 128 / 100 =
    // 89.
    return percent * MIX_MAX_VOLUME / 100;
}

}  // namespace

MixerBackend::~MixerBackend()
{
    Close();
}

bool MixerBackend::Open(std::string& why)
{
    if (m_open)
        return true;
    const QuietAlsa quiet;  // the reason comes back in `why`
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = Mix_GetError();
        // Undoes the SDL_InitSubSystem above, so that a failed Open leaves no reference to the
        // audio subsystem behind.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    m_open = true;
    // Comes after m_open is set and the channels are allocated; before that the setters would only
    // store the number.
    SetEffectsVolume(m_effectsVolume);
    SetMusicVolume(m_musicVolume);
    return true;
}

void MixerBackend::Close()
{
    if (!m_open)
        return;
    // Frees the music while the mixer is still open; StopMusic itself looks at m_music, not at
    // m_open.
    StopMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_open = false;
}

bool MixerBackend::EnsureOpen()
{
    std::string why;
    return m_open || Open(why);
}

std::unique_ptr<SoundClip> MixerBackend::LoadClip(const std::string& path, std::string& why)
{
    if (!EnsureOpen()) {
        why = "the sound device cannot be opened";
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        why = path + ": " + Mix_GetError();
        return nullptr;
    }
    return std::make_unique<MixerClip>(chunk);
}

bool MixerBackend::PlayClip(SoundClip& clip, bool loop)
{
    if (!EnsureOpen())
        return false;
    // The first -1 asks for a free channel. Loops count repeats here, so 0 plays once, whereas
    // Mix_PlayMusic counts plays and takes 1 for once. `clip` must come from this back end's
    // LoadClip, as the cast is not checked.
    return Mix_PlayChannel(-1, static_cast<MixerClip&>(clip).chunk, loop ? -1 : 0) >= 0;
}

void MixerBackend::StopClip(SoundClip& clip)
{
    if (!m_open)
        return;
    for (int i = 0; i < kChannels; ++i)
        if (Mix_Playing(i) && Mix_GetChunk(i) == static_cast<MixerClip&>(clip).chunk)
            Mix_HaltChannel(i);
}

bool MixerBackend::ClipPlaying(const SoundClip& clip) const
{
    if (!m_open)
        return false;
    // Mix_GetChunk still names the last chunk of a channel that has finished, so without
    // Mix_Playing an ended effect would count as playing.
    for (int i = 0; i < kChannels; ++i)
        if (Mix_Playing(i) && Mix_GetChunk(i) == static_cast<const MixerClip&>(clip).chunk)
            return true;
    return false;
}

void MixerBackend::StopAllClips()
{
    if (m_open)
        Mix_HaltChannel(-1);
}

void MixerBackend::SetEffectsVolume(int percent)
{
    m_effectsVolume = percent;
    if (m_open)
        Mix_Volume(-1, MixVolume(percent));  // every channel, playing or not
}

bool MixerBackend::PlayMusic(const std::string& path, bool loop, std::string& why)
{
    if (!EnsureOpen()) {
        why = "the sound device cannot be opened";
        return false;
    }
    StopMusic();
    m_music = Mix_LoadMUS(path.c_str());
    if (!m_music) {
        why = path + ": " + Mix_GetError();
        return false;
    }
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0) {
        why = path + ": " + Mix_GetError();
        StopMusic();
        return false;
    }
    return true;
}

void MixerBackend::StopMusic()
{
    if (!m_music)
        return;
    Mix_HaltMusic();
    Mix_FreeMusic(m_music);
    m_music = nullptr;
}

bool MixerBackend::MusicPlaying() const
{
    return m_open && m_music && Mix_PlayingMusic();
}

void MixerBackend::SetMusicVolume(int percent)
{
    m_musicVolume = percent;
    if (m_open)
        Mix_VolumeMusic(MixVolume(percent));
}
