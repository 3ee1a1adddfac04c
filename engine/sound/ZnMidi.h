// ZnMidi: the game's music, one track at a time. The class-wide settings
// (on/off, volume 0 to 100) are the player's music options and are heard at
// once.
#pragma once

#include "engine/sound/SoundExport.h"

class ZNVEXEL_API ZnMidi {
public:
    // Music on or off. Off stops the music; on again restarts the last
    // looping track asked for. On at start.
    static bool Enabled();
    static void Enable(bool enabled);
    // The music volume, 0 to 100 (values outside are clamped); 70 at start.
    static int GetDefaultVolume();
    static void SetDefaultVolume(int volume);

    // Plays `path` (MIDI, OGG, WAV ...) in place of the current track; a
    // relative path is resolved by the application's SoundFilename. With
    // music off the track is only remembered. False when it cannot be played
    // (LastError says why).
    static bool Play(const char* path, bool loop = true);
    static void Stop();  // and forgets the track
    static bool IsPlaying();
    static const char* LastError();
};
