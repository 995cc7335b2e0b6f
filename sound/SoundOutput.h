#pragma once

#include "sound/SpeakerState.h"

#include <optional>

// Somewhere the cues are heard: the desktop's sound server, the sound card, or on another
// platform its own facility. The speaker's thread picks one and hands it the requests; every
// call into the output's library is made inside serve(), on that thread.
class SoundOutput {
public:
    enum class Ended {
        // The end was asked for.
        Shutdown,
        // Nothing answered: no cue was heard through it this time.
        Absent,
        // It answered, and then went away.
        Lost,
    };

    virtual ~SoundOutput() = default;

    // Opens the output, says where cues are heard once they can be, and plays each request taken
    // from `requests`, beginning with `first` where one was taken already, until the end or
    // until the output is gone. Waits only in poll(), on the output's descriptors and the
    // requests', so that a stop or the end is seen at once. Every cue it takes is ended, heard
    // or not, before it returns.
    virtual Ended serve(CueRequests& requests, std::optional<CueRequest> first) = 0;
};
