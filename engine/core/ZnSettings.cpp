/*
 * Moves the sound settings between the game's registry key and ZnSoundSettings, with soundLibrary
 * choosing which set of values takes part. Loading can write as well, since a missing value is
 * stored as its default. Only saving limits the volumes, so one that loads as 130 goes back as
 * 100.
 */
#include "engine/core/ZnSettings.h"

#include <algorithm>

namespace ZnSettings {
namespace {

void GetPut(ZnReg& key, const ZnSetting& setting, int& value)
{
    key.GetPut(setting.name, value, static_cast<int>(setting.number));
}

void PutVolume(ZnReg& key, const ZnSetting& setting, int volume)
{
    // Clamped while still signed: -5 is stored as 0, whereas cast first it would wrap to a huge
    // DWORD.
    key.Put(setting.name, static_cast<DWORD>(std::clamp(volume, 0, 100)));
}

}  // namespace

ZnSoundSettings LoadSound(ZnReg& gameKey, bool soundLibrary)
{
    ZnSoundSettings sound;
    if (soundLibrary) {
        GetPut(gameKey, EnableSounds, sound.effectsEnabled);
        GetPut(gameKey, EnableMusic, sound.musicEnabled);
        GetPut(gameKey, MusicVolume, sound.musicVolume);
        GetPut(gameKey, FXVolume, sound.effectsVolume);
    } else {
        // The struct starts with the library's volume defaults, so this branch puts in its own;
        // both switches stay 1.
        sound.musicVolume = static_cast<int>(WavMusicVolume.number);
        sound.effectsVolume = static_cast<int>(WavSoundVolume.number);
        GetPut(gameKey, WavMusicVolume, sound.musicVolume);
        GetPut(gameKey, WavSoundVolume, sound.effectsVolume);
    }
    return sound;
}

void SaveSound(ZnReg& gameKey, const ZnSoundSettings& sound, bool soundLibrary)
{
    if (soundLibrary) {
        gameKey.Put(EnableSounds.name, static_cast<DWORD>(sound.effectsEnabled));
        gameKey.Put(EnableMusic.name, static_cast<DWORD>(sound.musicEnabled));
        PutVolume(gameKey, MusicVolume, sound.musicVolume);
        PutVolume(gameKey, FXVolume, sound.effectsVolume);
    } else {
        PutVolume(gameKey, WavMusicVolume, sound.musicVolume);
        PutVolume(gameKey, WavSoundVolume, sound.effectsVolume);
    }
}

}  // namespace ZnSettings
