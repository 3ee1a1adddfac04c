// A machine without a sound card: the sound system's own error lines stay
// quiet, and the one line of the sound library says why there is no sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/sound/ZnWave.h"

namespace {

TEST(QuietProbe, NoSoundCardPrintsOnlyOurLine)
{
    // ALSA without a card it can open: it has a dozen lines to say about that.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CARD", "NoSuchCard", 1);
    testing::internal::CaptureStderr();
    ZnWave::SetDefaultVolume(30);  // first use probes the device
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("sound: no sound device (", 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // that line only
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
}

}  // namespace
