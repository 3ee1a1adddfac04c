/*
 * Moves the stored options into the class-wide settings of ZnWave and ZnMidi, and places relative
 * sound names in the Sounds folder below the game's root. UsesSoundLibrary picks the set of stored
 * names; in the branch for false the two on/off switches stay untouched.
 */
#include "engine/sound/ZnSoundEnabledApp.h"

#include "engine/core/ZnFiles.h"
#include "engine/sound/ZnMidi.h"
#include "engine/sound/ZnWave.h"

ZnSoundEnabledApp::ZnSoundEnabledApp(const char* name) : ZnWinApp(name) {}

ZnSoundEnabledApp::~ZnSoundEnabledApp() = default;

void ZnSoundEnabledApp::SyncOptionsWithRegistry()
{
    if (UsesSoundLibrary()) {
        int sounds = 1, music = 1, musicVolume = 70, effectsVolume = 100;
        GetPut("EnableSounds", sounds, 1);
        GetPut("EnableMusic", music, 1);
        GetPut("MusicVolume", musicVolume, 70);
        GetPut("FXVolume", effectsVolume, 100);
        // The volumes go first because ZnMidi::Enable may start a remembered track, which should
        // already have its stored loudness.
        ZnWave::SetDefaultVolume(effectsVolume);
        ZnMidi::SetDefaultVolume(musicVolume);
        ZnWave::Enable(sounds != 0);
        ZnMidi::Enable(music != 0);
    } else {
        // The game plays its sound itself; only the two volumes are stored for it.
        int musicVolume = 70, effectsVolume = 100;
        GetPut("wav_music_volume", musicVolume, 70);
        GetPut("wav_sound_volume", effectsVolume, 100);
        ZnWave::SetDefaultVolume(effectsVolume);
        ZnMidi::SetDefaultVolume(musicVolume);
    }
}

ZnString ZnSoundEnabledApp::SoundFilename(CString name)
{
    if (!IsRelativePath(name))
        return name;
    return RootDir() + "Sounds\\" + name;
}

bool ZnSoundEnabledApp::UsesSoundLibrary()
{
    return true;
}
