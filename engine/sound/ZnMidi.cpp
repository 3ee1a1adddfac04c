/*
 * Keeps the music settings and the requested track in file-wide state and passes changes on to the
 * back end. Play records the resolved path and loop flag even while music is off, so that Enable
 * can start a looping track later. A one-shot track is not taken up again, and Stop, or a start
 * that fails in Play, clears the record.
 */
#include "engine/sound/ZnMidi.h"

#include <string>

#include "engine/sound/SoundBackend.h"

namespace {

bool g_enabled = true;
int g_volume = 70;
std::string g_track;  // resolved path of the track asked for; empty when none
bool g_loop = false;
std::string g_error;

int Clamped(int volume)
{
    return volume < 0 ? 0 : volume > 100 ? 100 : volume;
}

}  // namespace

bool ZnMidi::Enabled() { return g_enabled; }

void ZnMidi::Enable(bool enabled)
{
    // Without this return a repeated Enable(true) would restart a looping track that is already
    // playing.
    if (enabled == g_enabled)
        return;
    g_enabled = enabled;
    if (!enabled)
        TheSoundBackend().StopMusic();
    else if (!g_track.empty() && g_loop)
        TheSoundBackend().PlayMusic(g_track, true, g_error);
}

int ZnMidi::GetDefaultVolume() { return g_volume; }

void ZnMidi::SetDefaultVolume(int volume)
{
    g_volume = Clamped(volume);
    TheSoundBackend().SetMusicVolume(g_volume);
}

bool ZnMidi::Play(const char* path, bool loop)
{
    g_error.clear();
    if (!path || !*path) {
        g_error = "no music file named";
        return false;
    }
    g_track = ResolveSoundPath(path);
    g_loop = loop;
    if (!g_enabled)
        return true;
    if (!TheSoundBackend().PlayMusic(g_track, loop, g_error)) {
        g_track.clear();
        return false;
    }
    return true;
}

void ZnMidi::Stop()
{
    g_track.clear();
    TheSoundBackend().StopMusic();
}

bool ZnMidi::IsPlaying()
{
    return TheSoundBackend().MusicPlaying();
}

const char* ZnMidi::LastError()
{
    return g_error.c_str();
}
