#pragma once

#include "sound/SoundLibrary.h"
#include "sound/SoundOutput.h"

// The sound card through ALSA's default device, where no sound server answers. The device is
// opened for each cue and closed after it, as a sound card without a server is the machine's
// alone while open.
class AlsaOutput final : public SoundOutput {
public:
    explicit AlsaOutput(const AlsaLibrary& alsa) : alsa_(alsa) {}

    // Absent where the device does not open at the start; otherwise it serves to the end, a cue
    // whose device does not open being silent.
    Ended serve(CueRequests& requests, std::optional<CueRequest> first) override;

private:
    void play(CueRequests& requests, const CueRequest& taken);

    const AlsaLibrary& alsa_;
};
