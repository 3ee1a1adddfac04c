/*
 * Plays one MIDI file at a time by sending text commands to MCI under a fixed alias. m_open tells
 * whether that alias is open: Play sets it, Stop clears it, and the status, replay and close
 * commands are sent only while it is set. Looping is done by polling in Tick, not by MCI itself.
 */
#include "engine/sound/winmm/MidiSequencer.h"

#include <windows.h>

#include <mmsystem.h>

#include "engine/core/win32/WideText.h"

namespace {

const wchar_t kAlias[] = L"zn_music";

MCIERROR Mci(const std::wstring& command, std::wstring* answer = nullptr)
{
    wchar_t buffer[128] = {};
    const MCIERROR error = mciSendStringW(command.c_str(), buffer, 128, nullptr);
    if (answer)
        *answer = buffer;
    return error;
}

std::string MciErrorText(MCIERROR error)
{
    wchar_t text[256] = {};
    if (!mciGetErrorStringW(error, text, 256))
        return "MCI error " + std::to_string(error);
    return Utf8FromWide(text);
}

}  // namespace

MidiSequencer::~MidiSequencer()
{
    Stop();
}

bool MidiSequencer::Play(const std::string& path, bool loop, std::string& why)
{
    // The alias can name only one open file, so the previous track is closed first.
    Stop();
    // The name goes into an MCI command in quotes: one with a quote of its
    // own (no Windows file has one) could add to that command.
    if (path.find('"') != std::string::npos) {
        why = path + ": not a file name";
        return false;
    }
    MCIERROR error = Mci(L"open \"" + WideFromUtf8(path) + L"\" type sequencer alias " + kAlias);
    if (error) {
        why = path + ": " + MciErrorText(error);
        return false;
    }
    // Set before the play command, so that Stop below really closes the alias if playing fails.
    m_open = true;
    error = Mci(std::wstring(L"play ") + kAlias + L" from 0");
    if (error) {
        why = path + ": " + MciErrorText(error);
        Stop();
        return false;
    }
    m_loop = loop;
    return true;
}

void MidiSequencer::Stop()
{
    if (!m_open)
        return;
    Mci(std::wstring(L"close ") + kAlias);
    m_open = false;
}

bool MidiSequencer::Playing() const
{
    std::wstring mode;
    return m_open && Mci(std::wstring(L"status ") + kAlias + L" mode", &mode) == 0 && mode == L"playing";
}

void MidiSequencer::SetVolume(int percent)
{
    // Scales 0 to 100 onto 0 to 0xFFFF: 50 gives 32767. The low word is the left channel and the
    // high word the right, so both get the same level.
    const DWORD v = static_cast<DWORD>(percent) * 0xFFFFu / 100u;
    midiOutSetVolume(reinterpret_cast<HMIDIOUT>(static_cast<UINT_PTR>(MIDI_MAPPER)), v | (v << 16));
}

void MidiSequencer::Tick()
{
    if (!m_open || !m_loop)
        return;
    std::wstring mode;
    if (Mci(std::wstring(L"status ") + kAlias + L" mode", &mode) == 0 && mode == L"stopped")
        Mci(std::wstring(L"play ") + kAlias + L" from 0");
}
