// MIDI music through the system's MIDI sequencer (MCI), one track at a time.
#pragma once

#include <string>

class MidiSequencer {
public:
    ~MidiSequencer();
    // Plays a MIDI file from its start; false with the reason when the
    // sequencer cannot open or play it.
    bool Play(const std::string& path, bool loop, std::string& why);
    void Stop();
    bool Playing() const;
    // Volume 0 to 100 of the MIDI output the sequencer plays on.
    void SetVolume(int percent);
    // Starts a looping track again when it has come to its end; called a few
    // times a second.
    void Tick();

private:
    bool m_open = false;
    bool m_loop = false;
};
