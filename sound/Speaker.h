#pragma once

#include "quiz/SoundCue.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

struct SpeakerState;

// Plays the five cues in the background, through the desktop's sound server (PulseAudio's
// protocol, which PipeWire speaks too) or, where no server answers, through ALSA; where neither
// opens, every cue is a silent no-op. Every call into a sound library runs on the speaker's own
// thread; the window's thread only posts requests and never waits on the server, so a server that
// hangs never holds up the window or the program's end (it waits only for open()'s mutex and, at
// the end, at most 200 ms for the speaker's thread). On the server every cue has a stream of its
// own made ahead, corked and empty, so that a cue begins at once and a waiting game costs the
// server nothing; the cue is written into it whole, uncorked and drained, and then the stream is
// let go and the next one made. A server that goes away is tried again at the next cue. A cue
// asked for while another sounds is dropped, not queued; until the cues are loaded every cue is a
// silent no-op too.
class Speaker {
public:
    // Where the cues are heard.
    enum class Output { None, Server, Alsa };

    struct Options {
        // Called on the speaker's thread each time it has taken a cue's request, before anything
        // of the cue is sent: tests stop the cue there.
        std::function<void()> requestTaken;
        // A cue that has not begun this long after its request was taken (its stream, or the
        // connection to a server come back, still being made) is dropped: it would belong to a
        // moment that has passed.
        std::chrono::milliseconds lateAfter{500};
    };

    Speaker();
    explicit Speaker(Options options);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Starts the speaker's thread, which reads the cues and connects to the sound server; later
    // calls do nothing. A cue file missing under the working directory is looked for under
    // `fallbackFolder` when that is not empty.
    void open(const std::string& fallbackFolder = {});

    void playCue(SoundCue cue);
    // Any cue still sounding stops, and one asked for but not yet begun is never heard.
    void stopSound();

    // Whether a cue of ours is sounding: from its request to the end of its drain.
    bool sounding() const;
    // Blocks until the speaker knows where it plays, or that it cannot; at once if it never
    // started. For tools and tests that need the cues before they play; the window never waits.
    void waitUntilSettled();
    // Whether the cues are loaded and an output answered.
    bool audioAvailable() const;
    Output output() const;

    // Relative to the current working directory at start-up.
    static const char* cueFile(SoundCue cue);

private:
    std::shared_ptr<SpeakerState> state_;
};
