// The sound back end on Windows: effects and WAV/OGG music mixed into one
// stream of the system's wave output (16-bit stereo, 44100 Hz) on a thread
// of its own, MIDI music through the system's MIDI sequencer.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/sound/SoundBackend.h"
#include "engine/sound/winmm/MidiSequencer.h"
#include "engine/sound/winmm/WaveMixer.h"

class WaveOutBackend final : public SoundBackend {
public:
    WaveOutBackend();
    ~WaveOutBackend() override;
    // Opens the wave output; false with the reason when there is none.
    bool Open(std::string& why);
    void Close() override;

    const char* Name() const override { return "waveOut"; }
    std::unique_ptr<SoundClip> LoadClip(const std::string& path, std::string& why) override;
    bool PlayClip(SoundClip& clip, bool loop) override;
    void StopClip(SoundClip& clip) override;
    bool ClipPlaying(const SoundClip& clip) const override;
    void StopAllClips() override;
    void SetEffectsVolume(int percent) override;
    bool PlayMusic(const std::string& path, bool loop, std::string& why) override;
    void StopMusic() override;
    bool MusicPlaying() const override;
    void SetMusicVolume(int percent) override;

private:
    struct Device;

    bool EnsureOpen();
    void Run();  // the output thread

    WaveMixer m_mixer;
    mutable std::mutex m_midiLock;  // the sequencer, also used by the output thread
    MidiSequencer m_midi;
    int m_musicVolume = 70;
    std::unique_ptr<Device> m_device;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};
