// Keeps the ALSA library quiet while the sound device is probed: on a machine
// without a sound card it prints a dozen lines of its own before SDL reports
// the failure, and the one line the sound library prints says it all.
#pragma once

class QuietAlsa {
public:
    QuietAlsa();   // ALSA's messages go nowhere
    ~QuietAlsa();  // ALSA prints its messages again
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;
};
