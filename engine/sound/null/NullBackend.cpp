/*
 * Judges a sound file only by whether it can be opened for reading; the contents are not looked
 * at. A missing file therefore fails with the system's reason, while a readable one of any format
 * succeeds.
 */
#include "engine/sound/null/NullBackend.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

class NullClip final : public SoundClip {};

bool Readable(const std::string& path, std::string& why)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        why = path + ": " + std::strerror(errno);
        return false;
    }
    std::fclose(f);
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
