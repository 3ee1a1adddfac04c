// The Windows sound back end: files decoded into the output's format, the mix
// at the stored volumes, and the device (or the reason there is none, as
// under Wine without a sound card).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/winmm/PcmDecode.h"
#include "engine/sound/winmm/WaveMixer.h"
#include "engine/sound/winmm/WaveOutBackend.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Builds sound files in memory, decodes them with DecodeSound into Pcm (16-bit samples, left and
// right in turn, 44100 frames a second) and mixes such sounds with WaveMixer. Neither step needs a
// device, so the expected samples can be worked out by hand. Wav and Samples16 lay out their bytes
// through Put, and Constant supplies flat sounds for the mixer. The last test alone opens
// WaveOutBackend, and where no device opens it checks the reason instead.
void Put(Bytes& b, std::uint32_t v, int n)
{
    // Lowest byte first, as WAV files need: 0xFFFE in two bytes becomes FE FF. With a 32-bit value
    // n may be at most 4, since a wider shift is undefined.
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A WAV file: format chunk (with `format`, `channels`, `rate`, `bits`) and the data bytes.
Bytes Wav(int format, int channels, int rate, int bits, const Bytes& data, bool extensible = false)
{
    // Built before the file itself, because its size goes into two length fields: 16 bytes plain,
    // 40 extensible.
    Bytes fmt;
    // An extensible header carries 0xFFFE here and names the real format further on.
    Put(fmt, extensible ? 0xFFFE : format, 2);
    Put(fmt, channels, 2);
    Put(fmt, rate, 4);
    // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4. The
    // 4-bit ADPCM case gets 0 for the frame, 4 / 8 in whole numbers.
    Put(fmt, rate * channels * bits / 8, 4);
    Put(fmt, channels * bits / 8, 2);
    Put(fmt, bits, 2);
    if (extensible) {
        // The 22 bytes that follow: 2 for the valid bits, 4 for the speaker mask (3 is front left
        // and right) and 16 for the GUID.
        Put(fmt, 22, 2);
        Put(fmt, bits, 2);
        Put(fmt, 3, 4);
        Put(fmt, format, 2);  // the sub-format GUID's first two bytes
        // Fills the GUID up to 16 bytes with zeros, so the decoder has to accept the format from
        // its first two bytes.
        fmt.resize(fmt.size() + 14, 0);
    }
    Bytes b = {'R', 'I', 'F', 'F'};
    // Counts what follows this field. Four 16-bit samples with a plain header give 4 + 8 + 16 + 8
    // + 8 = 44.
    Put(b, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size()), 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(b, static_cast<std::uint32_t>(fmt.size()), 4);
    b.insert(b.end(), fmt.begin(), fmt.end());
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put(b, static_cast<std::uint32_t>(data.size()), 4);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Negative values pass through int16_t to keep their two's complement form: -1000 is 0xFC18,
// stored as 18 FC.
Bytes Samples16(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        Put(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2);
    return b;
}

TEST(WaveDecode, ReadsEachSampleFormatAsStereoAt44100)
{
    const float half = 0.5f;
    Bytes floats(8);
    std::memcpy(floats.data(), &half, 4);
    std::memcpy(floats.data() + 4, &half, 4);
    // Silence is 128 in 8-bit files, so 192 becomes (192 - 128) * 256 = 16384. The 24-bit bytes FF
    // 34 12 read as 0x1234FF, and dropping the lowest byte leaves 0x1234. A float of 0.5 is half
    // of full scale, again about 16384.
    struct Case {
        const char* name;
        Bytes file;
        std::vector<std::int16_t> want;  // the first frames, left and right
    } cases[] = {
        {"16-bit stereo", Wav(1, 2, 44100, 16, Samples16({1000, -1000, 2000, -2000})), {1000, -1000, 2000, -2000}},
        {"16-bit mono on both sides", Wav(1, 1, 44100, 16, Samples16({300, -300})), {300, 300, -300, -300}},
        {"8-bit unsigned", Wav(1, 1, 44100, 8, Bytes{128, 192}), {0, 0, 16384, 16384}},
        {"24-bit, its top 16 bits", Wav(1, 1, 44100, 24, Bytes{0xFF, 0x34, 0x12}), {0x1234, 0x1234}},
        {"32-bit float", Wav(3, 2, 44100, 32, floats), {16384, 16384}},
        {"extensible PCM", Wav(1, 2, 44100, 16, Samples16({7, 8}), true), {7, 8}},
    };
    for (const Case& c : cases) {
        Pcm pcm;
        std::string why;
        ASSERT_TRUE(DecodeSound(c.file, pcm, why)) << c.name << ": " << why;
        // Guards the indexing below; samples after the wanted ones are not compared.
        ASSERT_GE(pcm.samples.size(), c.want.size()) << c.name;
        // One step of tolerance leaves the decoder free in how it rounds.
        for (std::size_t i = 0; i < c.want.size(); ++i)
            EXPECT_NEAR(pcm.samples[i], c.want[i], 1) << c.name << " sample " << i;
    }
}

TEST(WaveDecode, OtherRatesAreResampled)
{
    Bytes data;
    // Each sample equals its own index, so a resampled value tells which source position it came
    // from. The top value, 22049, still fits 16 bits signed.
    for (int i = 0; i < 22050; ++i)  // one second at 22050 Hz, a rising ramp
        Put(data, static_cast<std::uint16_t>(i), 2);
    Pcm pcm;
    std::string why;
    ASSERT_TRUE(DecodeSound(Wav(1, 1, 22050, 16, data), pcm, why)) << why;
    EXPECT_EQ(pcm.Frames(), 44100u);
    EXPECT_EQ(pcm.samples[2 * 1], 1);  // halfway between 0 and 1, rounded up
    // The rate doubles, so output frame 20000 falls exactly on source sample 10000. The factor 2
    // in the index picks the left side.
    EXPECT_EQ(pcm.samples[2 * 20000], 10000);
}

TEST(WaveDecode, RefusesWhatItCannotPlayWithAReason)
{
    // Only a telling piece of each reason is compared, so the rest of the wording may change.
    struct Case {
        const char* name;
        Bytes file;
        const char* says;
    } cases[] = {
        {"ADPCM", Wav(2, 1, 44100, 4, Bytes(16)), "format 2"},
        {"three channels", Wav(1, 3, 44100, 16, Bytes(12)), "3 channels"},
        {"no data chunk", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a WAV"},
        {"neither WAV nor OGG", Bytes{'M', 'Z', 0, 0, 0, 0}, "neither"},
        {"a cut OGG", Bytes{'O', 'g', 'g', 'S', 0, 2, 0, 0}, "OGG"},
    };
    for (const Case& c : cases) {
        Pcm pcm;
        std::string why;
        EXPECT_FALSE(DecodeSound(c.file, pcm, why)) << c.name;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
    }
}

TEST(WaveDecode, OggVorbisThroughStbVorbis)
{
    const std::string path = std::string(std::getenv("ZN_SOURCE_DIR")) + "/tests/engine/sound/data/tone-440hz.ogg";
    std::ifstream f(path, std::ios::binary);
    ASSERT_TRUE(f) << path;
    // The extra parentheses round the first iterator keep this from being read as a function
    // declaration.
    const Bytes bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Pcm pcm;
    std::string why;
    ASSERT_TRUE(DecodeSound(bytes, pcm, why)) << why;
    // 0.3 s of a 440 Hz tone at 22050 Hz, mono: 13230 frames at 44100, both sides alike.
    EXPECT_NEAR(static_cast<double>(pcm.Frames()), 13230.0, 50.0);
    int peak = 0;
    for (std::size_t i = 0; i < pcm.Frames(); ++i) {
        peak = std::max(peak, std::abs(int{pcm.samples[2 * i]}));
        // ASSERT rather than EXPECT, so that one mismatch does not print thousands of lines.
        ASSERT_EQ(pcm.samples[2 * i], pcm.samples[2 * i + 1]);
    }
    // Vorbis is lossy, so the peak is only held to a wide band.
    EXPECT_NEAR(peak, 12000, 2500);
}

TEST(WaveDecode, KnowsMidiFiles)
{
    EXPECT_TRUE(IsMidi(Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6}));
    // MIDI may also come wrapped in RIFF. A WAV starts with the same four letters, so the type
    // after the size has to decide.
    EXPECT_TRUE(IsMidi(Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D'}));
    EXPECT_FALSE(IsMidi(Wav(1, 1, 44100, 16, Samples16({1}))));
}

// The same value fills both sides of every frame, so a mixed sample depends on the volumes alone
// and not on the position.
std::shared_ptr<const Pcm> Constant(std::int16_t value, std::size_t frames)
{
    auto pcm = std::make_shared<Pcm>();
    pcm->samples.assign(frames * 2, value);
    return pcm;
}

TEST(WaveMix, EffectsAndMusicAtTheirVolumes)
{
    WaveMixer mixer;
    mixer.SetEffectsVolume(50);
    mixer.SetMusicVolume(25);
    // The address of this int identifies the voice's owner.
    int effect = 0;
    ASSERT_TRUE(mixer.PlayEffect(Constant(1000, 100), &effect, false));
    mixer.PlayMusic(Constant(4000, 100), true);
    std::int16_t out[2 * 4];
    mixer.Mix(out, 4);
    // Half of 1000 plus a quarter of 4000. Index 7 below is the right side of the fourth and last
    // frame.
    EXPECT_EQ(out[0], 500 + 1000);
    EXPECT_EQ(out[7], 1500);
    mixer.SetEffectsVolume(0);  // heard at once, also for the voice playing
    mixer.Mix(out, 4);
    // The music's share alone: a new mix replaces what the buffer held.
    EXPECT_EQ(out[0], 1000);
}

TEST(WaveMix, VoicesEndLoopAndClip)
{
    WaveMixer mixer;
    int shortOne = 0, loud = 0;
    // Three frames against a mix of five, so this voice runs out within a single call.
    ASSERT_TRUE(mixer.PlayEffect(Constant(100, 3), &shortOne, false));
    // Two voices share one owner, and the single StopEffect below has to end both for the last mix
    // to be silent.
    ASSERT_TRUE(mixer.PlayEffect(Constant(30000, 2), &loud, true));
    ASSERT_TRUE(mixer.PlayEffect(Constant(30000, 2), &loud, true));
    std::int16_t out[2 * 5];
    mixer.Mix(out, 5);
    // 100 + 30000 + 30000 = 60100 is over the limit; wrapped to 16 bits it would be -5436.
    EXPECT_EQ(out[0], 32767);  // clipped, not wrapped round
    EXPECT_EQ(out[2 * 4], 32767);  // the loops go on past their end
    EXPECT_FALSE(mixer.EffectPlaying(&shortOne));  // played out and let go
    EXPECT_TRUE(mixer.EffectPlaying(&loud));
    mixer.StopEffect(&loud);
    EXPECT_FALSE(mixer.EffectPlaying(&loud));
    mixer.Mix(out, 5);
    EXPECT_EQ(out[0], 0);
}

TEST(WaveMix, SixteenEffectsAtOnceAndOneMusicTrack)
{
    WaveMixer mixer;
    int owners[WaveMixer::kMaxEffects + 1] = {};
    for (std::size_t i = 0; i < WaveMixer::kMaxEffects; ++i)
        ASSERT_TRUE(mixer.PlayEffect(Constant(1, 10), &owners[i], false));
    // With every place taken, one more effect is refused; no playing voice gives way to it.
    EXPECT_FALSE(mixer.PlayEffect(Constant(1, 10), &owners[WaveMixer::kMaxEffects], false));
    mixer.SetMusicVolume(100);
    // Silences the effects so that the 20 below is the second track alone; both tracks together
    // would give 30.
    mixer.SetEffectsVolume(0);
    mixer.PlayMusic(Constant(10, 10), false);
    mixer.PlayMusic(Constant(20, 10), false);  // in place of the first
    std::int16_t out[2];
    mixer.Mix(out, 1);
    EXPECT_EQ(out[0], 20);
    // Stops the effects only; the music has a stop of its own.
    mixer.StopEffects();
    EXPECT_TRUE(mixer.MusicPlaying());
    mixer.StopMusic();
    EXPECT_FALSE(mixer.MusicPlaying());
}

// The system's wave output where there is one; where there is none (Wine
// without a sound card) the reason, for the one line the library prints.
TEST(WaveOut, PlaysOnTheDeviceOrSaysWhyThereIsNone)
{
    std::string why;
    auto device = std::make_unique<WaveOutBackend>();
    // Having no device is a valid outcome, provided the reason is not empty and fits on one line.
    if (!device->Open(why)) {
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
        return;
    }
    EXPECT_STREQ(device->Name(), "waveOut");
    const std::string path = std::string(std::getenv("ZN_SOURCE_DIR")) + "/tests/engine/sound/data/tone-440hz.ogg";
    std::unique_ptr<SoundClip> clip = device->LoadClip(path, why);
    ASSERT_TRUE(clip) << why;
    ASSERT_TRUE(device->PlayClip(*clip, false));
    EXPECT_TRUE(device->ClipPlaying(*clip));
    device->StopClip(*clip);
    EXPECT_FALSE(device->ClipPlaying(*clip));
    EXPECT_FALSE(device->LoadClip(path + ".missing", why));
    EXPECT_NE(why.find("cannot be opened"), std::string::npos) << why;
}

}  // namespace
