// The sound library on Windows: on the system's wave output where there is
// one; without one (Wine without a sound card, as in CI) on the null back
// end, said once in one line, with every setting kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/sound/ZnMidi.h"
#include "engine/sound/ZnWave.h"

namespace {

TEST(WindowsSound, PlaysOnTheWaveOutputOrSaysInOneLineThatThereIsNone)
{
    testing::internal::CaptureStderr();
    ZnWave::SetDefaultVolume(30);  // first use opens the back end
    ZnMidi::SetDefaultVolume(60);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ZnWave::GetDefaultVolume(), 30);
    EXPECT_EQ(ZnMidi::GetDefaultVolume(), 60);

    const std::string tone = std::string(std::getenv("ZN_SOURCE_DIR")) + "/tests/engine/sound/data/tone-440hz.ogg";
    ZnWave wave(tone.c_str());
    ASSERT_TRUE(wave.IsLoaded()) << wave.LoadError();
    ZnWave missing("no-such-boom.wav");
    EXPECT_FALSE(missing.IsLoaded());
    if (said.empty()) {  // a machine with a sound card
        EXPECT_TRUE(wave.Play());
        EXPECT_TRUE(wave.IsPlaying());
        wave.Stop();
        EXPECT_FALSE(wave.IsPlaying());
        return;
    }
    EXPECT_NE(said.find("sound: no sound device (the system has no wave output device)"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // one line
    EXPECT_FALSE(wave.Play());
    EXPECT_TRUE(ZnMidi::Play(tone.c_str()));  // remembered, not heard
    EXPECT_FALSE(ZnMidi::IsPlaying());
}

}  // namespace
