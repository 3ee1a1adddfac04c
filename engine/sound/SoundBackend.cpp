// What every sound back end shares; the back end is chosen in
// posix/ or windows/SoundBackendChoice.cpp.
#include "engine/sound/SoundBackend.h"

#include "engine/core/ZnFiles.h"
#include "engine/sound/ZnSoundEnabledApp.h"

std::string ResolveSoundPath(const char* name)
{
    ZnString path = name ? name : "";
    if (auto* app = dynamic_cast<ZnSoundEnabledApp*>(ZnGetApp()); app && IsRelativePath(path))
        path = app->SoundFilename(path);
    return ResolvePath(path.c_str()).str();
}
