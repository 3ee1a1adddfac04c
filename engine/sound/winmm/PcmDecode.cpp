/*
 * Recognises a sound file by its first bytes, not by its name, and turns it into 16-bit stereo at
 * 44100 Hz. DecodeSound hands WAV and OGG bytes to their decoders; both produce 16-bit samples at
 * the file's own rate and end in ToOutputRate, which converts rate and channels. Failures come
 * back as false with a reason, and `out` is written only on success. MIDI files are refused here,
 * so IsMidi is a separate test.
 */
#include "engine/sound/winmm/PcmDecode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/sound/winmm/StbVorbis.h"

namespace {

// Little-endian, read byte by byte, so the position need not be aligned. The top byte is made
// unsigned first so that the shift does not reach an int's sign bit.
std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24); }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Samples of any rate and one or two channels, as 44100 Hz stereo (linear
// interpolation between neighbouring frames).
void ToOutputRate(const std::vector<std::int16_t>& in, int channels, int rate, Pcm& out)
{
    // An incomplete last frame is dropped: 7 stereo samples make 3 frames.
    const std::size_t frames = in.size() / static_cast<std::size_t>(channels);
    auto at = [&](std::size_t frame, int side) {
        return static_cast<double>(in[frame * channels + (channels == 2 ? side : 0)]);
    };
    if (frames == 0) {
        out.samples.clear();
        return;
    }
    // Keeps the playing time, rounded down to whole frames: 4 frames at 22050 Hz become 8.
    const std::size_t outFrames =
        rate == kPcmRate ? frames : static_cast<std::size_t>(static_cast<double>(frames) * kPcmRate / rate);
    out.samples.resize(outFrames * 2);
    const double step = static_cast<double>(rate) / kPcmRate;
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * step;
        // At 22050 Hz the step is 0.5: output frame 3 lies at 1.5, halfway between input frames 1
        // and 2. With 4 input frames, output frame 7 lies at 3.5, where both indexes are held at 3
        // and the last frame repeats.
        const std::size_t a = std::min(static_cast<std::size_t>(pos), frames - 1);
        const std::size_t b = std::min(a + 1, frames - 1);
        const double t = pos - static_cast<double>(a);
        for (int side = 0; side < 2; ++side)
            out.samples[2 * i + side] = static_cast<std::int16_t>(std::lround(at(a, side) * (1 - t) + at(b, side) * t));
    }
}

bool DecodeWav(const std::vector<unsigned char>& bytes, Pcm& out, std::string& why)
{
    const unsigned char* p = bytes.data();
    const std::size_t size = bytes.size();
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    // Chunks start after the 12-byte RIFF header, each with a 4-byte name, a 4-byte length and its
    // body. The loop condition ensures a whole chunk header and keeps `size - body` from going
    // below zero.
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::uint32_t chunk = U32(p + at + 4);
        const std::size_t body = at + 8;
        const std::size_t length = std::min<std::size_t>(chunk, size - body);  // a cut-off file plays what it has
        if (std::memcmp(p + at, "fmt ", 4) == 0 && length >= 16) {
            format = U16(p + body);
            channels = U16(p + body + 2);
            rate = static_cast<int>(U32(p + body + 4));
            bits = U16(p + body + 14);
            // The code sits at bytes 24 and 25 of the body, hence the 26; the tests for 1 and 3
            // below then apply to it.
            if (format == 0xFFFE && length >= 26)  // WAVE_FORMAT_EXTENSIBLE: the sub-format's code
                format = U16(p + body + 24);
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            data = p + body;
            dataSize = length;
        }
        // Steps by the stated length, not the shortened one, plus the padding byte that follows an
        // odd length: a body of 5 bytes takes up 6.
        at = body + chunk + (chunk & 1);
    }
    if (!format || !data) {
        why = "not a WAV file (no format or no data)";
        return false;
    }
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floats = format == 3 && bits == 32;
    if (!pcm && !floats) {
        why = "WAV format " + std::to_string(format) + " with " + std::to_string(bits) + " bits is not played";
        return false;
    }
    if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000) {
        why = "WAV with " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz is not played";
        return false;
    }
    const std::size_t width = static_cast<std::size_t>(bits / 8);
    const std::size_t count = dataSize / width;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* s = data + i * width;
        int v = 0;
        if (floats) {
            float f;
            std::memcpy(&f, s, 4);
            // Values beyond full scale are clamped; 0.5 becomes lround(16383.5) = 16384.
            v = static_cast<int>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768 and 255 becomes
            // 32512.
            v = (s[0] - 128) << 8;
        } else {
            // Reading starts at byte 0, 1 or 2 of the sample for 16, 24 or 32 bits.
            v = static_cast<std::int16_t>(U16(s + width - 2));  // the top 16 bits
        }
        samples[i] = static_cast<std::int16_t>(v);
    }
    ToOutputRate(samples, channels, rate, out);
    return true;
}

bool DecodeOgg(const std::vector<unsigned char>& bytes, Pcm& out, std::string& why)
{
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    if (frames < 0 || !decoded) {
        why = "not a readable OGG Vorbis file";
        return false;
    }
    std::vector<std::int16_t> samples;
    if (channels >= 1) {
        // Beyond stereo only the first two channels are heard.
        const int keep = std::min(channels, 2);
        samples.reserve(static_cast<std::size_t>(frames) * keep);
        for (int f = 0; f < frames; ++f)
            for (int c = 0; c < keep; ++c)
                samples.push_back(decoded[static_cast<std::size_t>(f) * channels + c]);
        channels = keep;
    }
    // The library allocated this buffer with malloc; it is released before the check below so that
    // both ways out free it.
    std::free(decoded);
    if (channels < 1 || rate < 1000) {
        why = "OGG Vorbis stream without channels or rate";
        return false;
    }
    ToOutputRate(samples, channels, rate, out);
    return true;
}

}  // namespace

bool DecodeSound(const std::vector<unsigned char>& bytes, Pcm& out, std::string& why)
{
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        return DecodeWav(bytes, out, why);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        return DecodeOgg(bytes, out, why);
    why = "neither a WAV nor an OGG file";
    return false;
}

bool IsMidi(const std::vector<unsigned char>& bytes)
{
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "MThd", 4) == 0)
        return true;
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "RMID", 4) == 0;
}
