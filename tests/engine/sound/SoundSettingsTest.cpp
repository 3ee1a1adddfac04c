// The stored sound settings reach ZnWave, ZnMidi and the mixer; effects and
// music play on SDL's dummy audio device.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <string>

#include "engine/sound/ZnMidi.h"
#include "engine/sound/ZnSoundEnabledApp.h"
#include "engine/sound/ZnWave.h"
#include "tests/engine/sound/TestSounds.h"

namespace {

// Checks that stored switches and volumes travel from the app through SyncOptionsWithRegistry into
// the static state of ZnWave and ZnMidi and on to SDL_mixer, and that playing obeys them.
// SoundApp's constructor flag decides which set of setting names the sync works with. The state
// belongs to the whole process, not to an object, so the fixture resets it before each test and
// stops the music afterwards.
class SoundApp : public ZnSoundEnabledApp {
public:
    SoundApp(const char* name, bool usesSoundLibrary) : ZnSoundEnabledApp(name), m_uses(usesSoundLibrary) {}
    bool UsesSoundLibrary() override { return m_uses; }

private:
    bool m_uses;
};

// Starts from the settings a fresh process has.
class Sound : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZnWave::Enable(true);
        ZnMidi::Enable(true);
        ZnWave::SetDefaultVolume(100);
        ZnMidi::SetDefaultVolume(70);
    }
    void TearDown() override { ZnMidi::Stop(); }
};

// The mixer's volume for a percentage.
int Mix(int percent)
{
    // Whole-number division drops the fraction: with a maximum of 128, 25 percent gives 32 and 40
    // percent gives 51, not 51.2.
    return percent * MIX_MAX_VOLUME / 100;
}

TEST_F(Sound, SyncAppliesTheStoredSettingsAtOnce)
{
    SoundApp app("SoundStored", true);
    ASSERT_TRUE(app.InitInstance());
    // Every value here differs from what SetUp left, except the music switch, so a setting that
    // the sync skipped would show.
    app.Put("EnableSounds", DWORD{0});
    app.Put("EnableMusic", DWORD{1});
    app.Put("MusicVolume", DWORD{40});
    app.Put("FXVolume", DWORD{25});
    app.SyncOptionsWithRegistry();
    EXPECT_FALSE(ZnWave::Enabled());
    EXPECT_TRUE(ZnMidi::Enabled());
    EXPECT_EQ(ZnMidi::GetDefaultVolume(), 40);
    EXPECT_EQ(ZnWave::GetDefaultVolume(), 25);
    // What the mixer plays with: every channel and the music.
    EXPECT_EQ(Mix_Volume(-1, -1), Mix(25));
    // A volume of -1 only asks. Channel -1 above yields the average over the channels, so one
    // channel is also read by itself.
    EXPECT_EQ(Mix_Volume(3, -1), Mix(25));
    EXPECT_EQ(Mix_VolumeMusic(-1), Mix(40));
}

TEST_F(Sound, SyncStoresTheDefaultsOfMissingSettings)
{
    struct Case {
        bool usesSoundLibrary;
        const char* stored[4];
        DWORD values[4];
        const char* absent[4];
    };
    // With the sound library four names are stored, without it only the two wav_ names, and each
    // case expects the other's names to be absent. A null ends a shorter list; the zeros beside it
    // are not compared.
    const Case cases[] = {
        {true, {"EnableSounds", "EnableMusic", "MusicVolume", "FXVolume"}, {1, 1, 70, 100},
         {"wav_music_volume", "wav_sound_volume", nullptr, nullptr}},
        {false, {"wav_music_volume", "wav_sound_volume", nullptr, nullptr}, {70, 100, 0, 0},
         {"EnableSounds", "EnableMusic", "MusicVolume", "FXVolume"}},
    };
    for (const Case& c : cases) {
        // Each case has its own app name, because the names stored by the first must not be found
        // by the absent check of the second.
        SoundApp app(c.usesSoundLibrary ? "SoundDefaults" : "SoundDefaultsWav", c.usesSoundLibrary);
        ASSERT_TRUE(app.InitInstance());
        // 5 is no default, so the 70 and 100 expected at the end can only have come from the sync.
        ZnWave::SetDefaultVolume(5);
        ZnMidi::SetDefaultVolume(5);
        app.SyncOptionsWithRegistry();
        for (int i = 0; i < 4 && c.stored[i]; ++i) {
            // A value no case expects, so a Get that left it untouched would fail the comparison.
            DWORD v = 12345;
            EXPECT_TRUE(app.Get(c.stored[i], v)) << c.stored[i];
            EXPECT_EQ(v, c.values[i]) << c.stored[i];
        }
        for (int i = 0; i < 4 && c.absent[i]; ++i) {
            DWORD v = 0;
            EXPECT_FALSE(app.Get(c.absent[i], v)) << c.absent[i];
        }
        EXPECT_EQ(ZnMidi::GetDefaultVolume(), 70);
        EXPECT_EQ(ZnWave::GetDefaultVolume(), 100);
    }
}

TEST_F(Sound, VolumesAreClampedToZeroToHundred)
{
    struct Case {
        int set, got;
    };
    // Below the range, its lower end, inside, its upper end and above. The mixer has to follow the
    // clamped value: 150 becomes 100 and so Mix(100), while 42 gives 42 * 128 / 100 = 53.
    for (const Case& c : {Case{-5, 0}, Case{0, 0}, Case{42, 42}, Case{100, 100}, Case{150, 100}}) {
        ZnWave::SetDefaultVolume(c.set);
        ZnMidi::SetDefaultVolume(c.set);
        EXPECT_EQ(ZnWave::GetDefaultVolume(), c.got);
        EXPECT_EQ(ZnMidi::GetDefaultVolume(), c.got);
        EXPECT_EQ(Mix_VolumeMusic(-1), Mix(c.got));
        EXPECT_EQ(Mix_Volume(0, -1), Mix(c.got));
    }
}

TEST_F(Sound, EffectsPlayUnlessSwitchedOff)
{
    ZnWave wave(testsounds::Tone("tone.wav").c_str());
    ASSERT_TRUE(wave.IsLoaded()) << wave.LoadError();
    EXPECT_TRUE(wave.Play(true));
    EXPECT_TRUE(wave.IsPlaying());
    wave.Stop();
    EXPECT_FALSE(wave.IsPlaying());
    // Started again so that switching off has something to stop.
    EXPECT_TRUE(wave.Play(true));
    ZnWave::Enable(false);  // stops what plays
    EXPECT_FALSE(wave.IsPlaying());
    EXPECT_FALSE(wave.Play());
}

TEST_F(Sound, AnEffectThatCannotBeReadSaysWhy)
{
    ZnWave wave("/no/such/folder/boom.wav");
    EXPECT_FALSE(wave.IsLoaded());
    EXPECT_NE(std::string(wave.LoadError()).find("boom.wav"), std::string::npos) << wave.LoadError();
    EXPECT_FALSE(wave.Play());
}

TEST_F(Sound, MusicFollowsItsSwitch)
{
    // Two seconds long, so the track cannot run out between the checks.
    const std::string track = testsounds::Tone("track.wav", 2.0);
    ASSERT_TRUE(ZnMidi::Play(track.c_str(), true)) << ZnMidi::LastError();
    EXPECT_TRUE(ZnMidi::IsPlaying());
    // Switching off silences the track but keeps it in mind, while Stop forgets it. That is why
    // the second off and on below stays silent.
    ZnMidi::Enable(false);
    EXPECT_FALSE(ZnMidi::IsPlaying());
    ZnMidi::Enable(true);  // the looping track comes back
    EXPECT_TRUE(ZnMidi::IsPlaying());
    ZnMidi::Stop();
    EXPECT_FALSE(ZnMidi::IsPlaying());
    ZnMidi::Enable(false);
    ZnMidi::Enable(true);  // stopped: nothing comes back
    EXPECT_FALSE(ZnMidi::IsPlaying());
    EXPECT_FALSE(ZnMidi::Play("/no/such/track.ogg"));
    EXPECT_NE(std::string(ZnMidi::LastError()).find("track.ogg"), std::string::npos);
}

TEST_F(Sound, SoundFilenameResolvesBelowTheSoundsFolder)
{
    SoundApp app("SoundFiles", true);
    // The root folder's name already ends in a separator, so none is added before Sounds.
    EXPECT_EQ(std::string(app.SoundFilename("boom.wav").c_str()), std::string(app.RootDir().c_str()) + "Sounds\\boom.wav");
    // An absolute path comes back unchanged.
    EXPECT_STREQ(app.SoundFilename("/abs/boom.wav").c_str(), "/abs/boom.wav");
}

}  // namespace
