/*
 * Plays effects and music through one waveOut stream, fed by a thread of its own. Clips and
 * WAV/OGG music are decoded whole and handed to m_mixer; Run pulls mixed blocks from it whenever
 * the device has finished one. MIDI files bypass the mixer and go to m_midi, which both threads
 * use and m_midiLock guards. Open fills m_device before the thread starts, and Close ends the
 * thread before it takes the device apart.
 */
#include "engine/sound/winmm/WaveOutBackend.h"

#include <windows.h>

#include <mmsystem.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/win32/WideText.h"

namespace {

// Four blocks of 1024 frames: about 23 ms each, 93 ms queued.
constexpr int kBlocks = 4;
constexpr std::size_t kBlockFrames = 1024;

// The samples are shared with the mixer's voices, so a voice keeps them alive by itself.
class WaveClip final : public SoundClip {
public:
    std::shared_ptr<const Pcm> pcm;
};

bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& why)
{
    std::FILE* f = _wfopen(WideFromUtf8(path).c_str(), L"rb");
    if (!f) {
        why = path + ": cannot be opened";
        return false;
    }
    unsigned char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        why = path + ": cannot be read";
        return false;
    }
    return true;
}

std::string WaveErrorText(MMRESULT error)
{
    wchar_t text[MAXERRORLENGTH] = {};
    if (waveOutGetErrorTextW(error, text, MAXERRORLENGTH) != MMSYSERR_NOERROR)
        return "wave output error " + std::to_string(error);
    return Utf8FromWide(text);
}

}  // namespace

// Each header points into its block's vector, so the vectors must not be resized while the device
// is open. Living on the heap keeps the header addresses fixed when ownership moves to m_device.
struct WaveOutBackend::Device {
    HWAVEOUT out = nullptr;
    HANDLE done = nullptr;  // set by the system when a block has been played
    WAVEHDR headers[kBlocks] = {};
    std::vector<std::int16_t> blocks[kBlocks];
};

WaveOutBackend::WaveOutBackend() = default;

WaveOutBackend::~WaveOutBackend()
{
    Close();
}

bool WaveOutBackend::Open(std::string& why)
{
    if (m_device)
        return true;
    if (waveOutGetNumDevs() == 0) {
        why = "the system has no wave output device";
        return false;
    }
    auto device = std::make_unique<Device>();
    // Auto-reset: several finished blocks can merge into one signal, which is why Run looks at
    // every header after a wait.
    device->done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = kPcmRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = kPcmRate * 4;
    const MMRESULT error = waveOutOpen(&device->out, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(device->done), 0,
                                       CALLBACK_EVENT);
    if (error != MMSYSERR_NOERROR) {
        why = WaveErrorText(error);
        CloseHandle(device->done);
        return false;
    }
    for (int i = 0; i < kBlocks; ++i) {
        // 1024 frames of two 16-bit samples are 2048 values, or the 4096 bytes given as the buffer
        // length.
        device->blocks[i].assign(kBlockFrames * 2, 0);
        WAVEHDR& h = device->headers[i];
        h.lpData = reinterpret_cast<LPSTR>(device->blocks[i].data());
        h.dwBufferLength = static_cast<DWORD>(kBlockFrames * 4);
        waveOutPrepareHeader(device->out, &h, sizeof h);
        h.dwFlags |= WHDR_DONE;  // free: the thread fills it first
    }
    // Run reads m_device and m_stop, so both are set before the thread starts.
    m_device = std::move(device);
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    SetEvent(m_device->done);
    return true;
}

void WaveOutBackend::Close()
{
    if (!m_device)
        return;
    StopMusic();
    m_mixer.StopEffects();
    // Set before the event, so that the woken thread sees it and returns without waiting out its
    // timeout.
    m_stop = true;
    SetEvent(m_device->done);
    m_thread.join();
    // Reset takes back the blocks still queued; a queued header cannot be unprepared. The event
    // goes last, since the device signals it.
    waveOutReset(m_device->out);
    for (WAVEHDR& h : m_device->headers)
        waveOutUnprepareHeader(m_device->out, &h, sizeof h);
    waveOutClose(m_device->out);
    CloseHandle(m_device->done);
    m_device.reset();
}

bool WaveOutBackend::EnsureOpen()
{
    std::string why;
    return m_device || Open(why);
}

void WaveOutBackend::Run()
{
    int ticks = 0;
    for (;;) {
        // The timeout lets the loop go on to the sequencer's tick even when no block finishes.
        WaitForSingleObject(m_device->done, 100);
        if (m_stop)
            return;
        for (int i = 0; i < kBlocks; ++i) {
            WAVEHDR& h = m_device->headers[i];
            if (!(h.dwFlags & WHDR_DONE))
                continue;
            m_mixer.Mix(m_device->blocks[i].data(), kBlockFrames);
            // Cleared before the write: clearing it afterwards could wipe out the system's own
            // mark, and the block would never be filled again.
            h.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
            waveOutWrite(m_device->out, &h, sizeof h);
        }
        // With a block finishing about every 23 ms, eight passes take some 186 ms.
        if (++ticks % 8 == 0) {
            std::lock_guard lock(m_midiLock);
            m_midi.Tick();
        }
    }
}

std::unique_ptr<SoundClip> WaveOutBackend::LoadClip(const std::string& path, std::string& why)
{
    std::vector<unsigned char> bytes;
    if (!ReadFile(path, bytes, why))
        return nullptr;
    auto pcm = std::make_shared<Pcm>();
    if (!DecodeSound(bytes, *pcm, why)) {
        why = path + ": " + why;
        return nullptr;
    }
    auto clip = std::make_unique<WaveClip>();
    clip->pcm = std::move(pcm);
    return clip;
}

bool WaveOutBackend::PlayClip(SoundClip& clip, bool loop)
{
    // The cast relies on the clip coming from this class's LoadClip. The clip's address is the
    // owner by which StopClip and ClipPlaying find its voices.
    return EnsureOpen() && m_mixer.PlayEffect(static_cast<WaveClip&>(clip).pcm, &clip, loop);
}

void WaveOutBackend::StopClip(SoundClip& clip) { m_mixer.StopEffect(&clip); }

bool WaveOutBackend::ClipPlaying(const SoundClip& clip) const { return m_mixer.EffectPlaying(&clip); }

void WaveOutBackend::StopAllClips() { m_mixer.StopEffects(); }

void WaveOutBackend::SetEffectsVolume(int percent) { m_mixer.SetEffectsVolume(percent); }

bool WaveOutBackend::PlayMusic(const std::string& path, bool loop, std::string& why)
{
    if (!EnsureOpen()) {
        why = "the sound device cannot be opened";
        return false;
    }
    // Stopped before the new file is read, so a file that fails to load leaves silence, not the
    // old track.
    StopMusic();
    std::vector<unsigned char> bytes;
    if (!ReadFile(path, bytes, why))
        return false;
    // The content decides, not the file extension. The sequencer then opens the file again by its
    // path.
    if (IsMidi(bytes)) {
        std::lock_guard lock(m_midiLock);
        m_midi.SetVolume(m_musicVolume);
        return m_midi.Play(path, loop, why);
    }
    auto pcm = std::make_shared<Pcm>();
    if (!DecodeSound(bytes, *pcm, why)) {
        why = path + ": " + why;
        return false;
    }
    m_mixer.PlayMusic(std::move(pcm), loop);
    return true;
}

// Either player may hold the current track, so both are stopped.
void WaveOutBackend::StopMusic()
{
    {
        std::lock_guard lock(m_midiLock);
        m_midi.Stop();
    }
    m_mixer.StopMusic();
}

bool WaveOutBackend::MusicPlaying() const
{
    std::lock_guard lock(m_midiLock);
    return m_midi.Playing() || m_mixer.MusicPlaying();
}

void WaveOutBackend::SetMusicVolume(int percent)
{
    // Both players get the volume, and m_musicVolume keeps it for the next MIDI track.
    m_mixer.SetMusicVolume(percent);
    std::lock_guard lock(m_midiLock);
    m_musicVolume = percent;
    m_midi.SetVolume(percent);
}
