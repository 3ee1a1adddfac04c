// ZnSoundEnabledApp: the sound library's application base. It carries the
// stored sound settings into the sound library.
#pragma once

#include "engine/core/ZnWinApp.h"
#include "engine/sound/SoundExport.h"

class ZNVEXEL_API ZnSoundEnabledApp : public ZnWinApp {
public:
    explicit ZnSoundEnabledApp(const char* name);
    ~ZnSoundEnabledApp() override;

    // Loads the stored sound settings (enables and volumes under the game's
    // key) into ZnWave and ZnMidi; audible at once.
    void SyncOptionsWithRegistry();

    // The path of a sound file: relative names resolve below RootDir().
    virtual ZnString SoundFilename(CString name);
    // True: ZnWave and ZnMidi carry the sound settings.
    virtual bool UsesSoundLibrary();
};
