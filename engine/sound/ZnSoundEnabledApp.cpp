/*
 * Copies the stored sound settings into the class-wide ones of ZnWave and ZnMidi, and turns sound
 * file names into paths. SyncOptionsWithRegistry asks the virtual UsesSoundLibrary once, so
 * loading and applying go by the same answer.
 */
#include "engine/sound/ZnSoundEnabledApp.h"

#include "engine/core/ZnFiles.h"
#include "engine/core/ZnSettings.h"
#include "engine/sound/ZnMidi.h"
#include "engine/sound/ZnWave.h"

ZnSoundEnabledApp::ZnSoundEnabledApp(const char* name) : ZnWinApp(name) {}

ZnSoundEnabledApp::~ZnSoundEnabledApp() = default;

void ZnSoundEnabledApp::SyncOptionsWithRegistry()
{
    const bool soundLibrary = UsesSoundLibrary();
    const ZnSoundSettings sound = ZnSettings::LoadSound(*this, soundLibrary);
    ZnWave::SetDefaultVolume(sound.effectsVolume);
    ZnMidi::SetDefaultVolume(sound.musicVolume);
    // A game that plays its sound itself keeps only the two volumes.
    if (soundLibrary) {
        ZnWave::Enable(sound.effectsEnabled != 0);
        ZnMidi::Enable(sound.musicEnabled != 0);
    }
}

ZnString ZnSoundEnabledApp::SoundFilename(CString name)
{
    // An absolute name comes back unchanged; "boom.wav" becomes RootDir() followed by
    // "Sounds\boom.wav".
    if (!IsRelativePath(name))
        return name;
    return RootDir() + "Sounds\\" + name;
}

bool ZnSoundEnabledApp::UsesSoundLibrary()
{
    return true;
}
