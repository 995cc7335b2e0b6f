#pragma once

#include "sound/SoundLibrary.h"
#include "sound/SoundOutput.h"

#include <chrono>

// The desktop's sound server, through PulseAudio's protocol (which PipeWire speaks too), never
// starting one of its own. Each serve() is one connection: every cue has a stream of its own made
// ahead, corked and empty, so that a cue begins at once and a waiting game costs the server
// nothing; the cue is written into it whole, uncorked and drained, and then the stream is let go
// and the next one made.
class PulseOutput final : public SoundOutput {
public:
    // A cue that has not begun `lateAfter` after it was taken (its stream, or the connection,
    // still being made) is dropped, as it belongs to a moment that has passed.
    PulseOutput(const PulseLibrary& pa, std::chrono::milliseconds lateAfter)
        : pa_(pa), lateAfter_(lateAfter) {}

    // Absent where the server does not answer, Lost where it answered and then went away: a
    // later serve() connects afresh.
    Ended serve(CueRequests& requests, std::optional<CueRequest> first) override;

private:
    const PulseLibrary& pa_;
    std::chrono::milliseconds lateAfter_;
};
