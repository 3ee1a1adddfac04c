/*
 * Each object owns one clip from the back end, while the on/off switch and the volume are shared
 * by the whole class. Load resolves the name and fetches the clip, and Play hands it to the back
 * end. Switching effects off halts what is playing but unloads nothing, so Play works again after
 * switching on.
 */
#include "engine/sound/ZnWave.h"

#include "engine/sound/SoundBackend.h"

namespace {

bool g_enabled = true;
int g_volume = 100;

int Clamped(int volume)
{
    return volume < 0 ? 0 : volume > 100 ? 100 : volume;
}

}  // namespace

bool ZnWave::Enabled() { return g_enabled; }

void ZnWave::Enable(bool enabled)
{
    g_enabled = enabled;
    if (!enabled)
        TheSoundBackend().StopAllClips();
}

int ZnWave::GetDefaultVolume() { return g_volume; }

void ZnWave::SetDefaultVolume(int volume)
{
    g_volume = Clamped(volume);
    TheSoundBackend().SetEffectsVolume(g_volume);
}

ZnWave::ZnWave() = default;

ZnWave::ZnWave(const char* path)
{
    Load(path);
}

ZnWave::~ZnWave()
{
    if (m_clip)
        TheSoundBackend().StopClip(*m_clip);
}

bool ZnWave::Load(const char* path)
{
    SoundBackend& backend = TheSoundBackend();
    // The old clip is stopped before it is freed, and is gone even if the new file fails to load.
    if (m_clip)
        backend.StopClip(*m_clip);
    m_clip.reset();
    m_error.clear();
    if (!path || !*path) {
        m_error = "no sound file named";
        return false;
    }
    m_clip = backend.LoadClip(ResolveSoundPath(path), m_error);
    return m_clip != nullptr;
}

bool ZnWave::Play(bool loop)
{
    if (!g_enabled || !m_clip)
        return false;
    return TheSoundBackend().PlayClip(*m_clip, loop);
}

void ZnWave::Stop()
{
    if (m_clip)
        TheSoundBackend().StopClip(*m_clip);
}

bool ZnWave::IsPlaying() const
{
    return m_clip && TheSoundBackend().ClipPlaying(*m_clip);
}
