/*
 * Takes the place of a sound device: loading and playing only test that the file opens, so a
 * missing file is still reported though nothing is heard.
 */
#include "engine/sound/null/NullBackend.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/Utf8Path.h"

namespace {

class NullClip final : public SoundClip {};

bool Readable(const std::string& path, std::string& why)
{
    // Cleared so that an error left by an earlier call is not reported for this file.
    errno = 0;
    std::ifstream f(PathFromUtf8(path), std::ios::binary);
    if (!f) {
        why = path + ": " + std::strerror(errno ? errno : ENOENT);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SoundClip> NullBackend::LoadClip(const std::string& path, std::string& why)
{
    if (!Readable(path, why))
        return nullptr;
    return std::make_unique<NullClip>();
}

bool NullBackend::PlayMusic(const std::string& path, bool, std::string& why)
{
    return Readable(path, why);
}
