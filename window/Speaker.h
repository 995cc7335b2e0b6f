#pragma once

#include "quiz/SoundCue.h"

#include <memory>

// Plays the five cues in the background. Audio is opened once, on a thread of its own, so a
// sound server that hangs never holds up the window; until it is open every cue is dropped, and
// if it never opens every cue stays a silent no-op. A cue that comes while another still sounds
// is dropped, not queued.
class Speaker {
public:
    Speaker();
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Starts opening audio in the background; later calls do nothing.
    void open();

    void playCue(SoundCue cue);
    void stopSound();

    // Whether a cue of ours is still sounding.
    bool sounding() const;
    // Blocks until opening has finished, whether or not audio opened; at once if it never
    // started. For tools and tests that need the device before they play; the window never waits.
    void waitUntilSettled();
    bool audioOpen() const;

    // Relative to the current working directory at start-up.
    static const char* cueFile(SoundCue cue);

private:
    struct Device;
    std::shared_ptr<Device> device_;
};
