// Sound files decoded into what the wave output plays: 16-bit stereo samples
// at 44100 Hz. WAV (PCM 8, 16, 24 or 32 bits, or 32-bit float, any rate and
// one or two channels) is read here; OGG Vorbis through stb_vorbis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kPcmRate = 44100;

// Interleaved left/right samples at kPcmRate.
struct Pcm {
    std::vector<std::int16_t> samples;
    std::size_t Frames() const { return samples.size() / 2; }
};

// Decodes the bytes of a WAV or OGG file; false with the reason in `why`
// (the caller adds the file's name).
bool DecodeSound(const std::vector<unsigned char>& bytes, Pcm& out, std::string& why);

// Whether the bytes are a standard MIDI file (or a RIFF one around it).
bool IsMidi(const std::vector<unsigned char>& bytes);
