// Without a sound device the sound library falls back to the null back end,
// says so once, and keeps every setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/sound/ZnMidi.h"
#include "engine/sound/ZnWave.h"
#include "tests/engine/sound/TestSounds.h"

namespace {

TEST(NullSound, FallsBackWithOneLineAndKeepsTheSettings)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    ZnWave::SetDefaultVolume(30);  // first use opens the back end
    ZnMidi::SetDefaultVolume(60);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no sound device"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // one line
    EXPECT_EQ(ZnWave::GetDefaultVolume(), 30);
    EXPECT_EQ(ZnMidi::GetDefaultVolume(), 60);

    ZnWave wave(testsounds::Tone("null-tone.wav").c_str());
    EXPECT_TRUE(wave.IsLoaded()) << wave.LoadError();  // the file is there
    EXPECT_FALSE(wave.Play());                         // but nothing is heard
    EXPECT_FALSE(wave.IsPlaying());
    ZnWave missing("/no/such/boom.wav");
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_TRUE(ZnMidi::Play(testsounds::Tone("null-track.wav").c_str()));
    EXPECT_FALSE(ZnMidi::IsPlaying());
}

}  // namespace
