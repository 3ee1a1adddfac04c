/*
 * Replaces ALSA's process-wide error handler with an empty one for as long as the object lives.
 */
#include "engine/sound/sdl_mixer/QuietAlsa.h"

#include <alsa/asoundlib.h>

namespace {

void Silent(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

QuietAlsa::QuietAlsa()
{
    snd_lib_error_set_handler(&Silent);
}

QuietAlsa::~QuietAlsa()
{
    snd_lib_error_set_handler(nullptr);  // ALSA's own handler
}
