#pragma once

#include "quiz/SoundCue.h"

#include <memory>
#include <optional>
#include <string>

struct SoundLibrary;

// Plays the five cues in the background. Every call into the sound library runs on the speaker's
// own thread; the window's thread only posts requests and never waits on a lock or the device,
// so a sound server that hangs never holds up the window. The audio device is open only while a
// cue sounds: a cue opens it and the cue's end closes it, so a waiting game costs the sound server
// nothing. A cue asked for while another sounds, or while the device opens for one, is dropped,
// not queued; until the cues are loaded, and if audio never works, every cue is a silent no-op.
// The sound library is one per process: a speaker made while an earlier one's thread is still
// stuck in it stays silent until that thread is done with it.
class Speaker {
public:
    using LibraryLoader = std::optional<SoundLibrary> (*)();

    // With the installed SDL_mixer.
    Speaker();
    // With the library `load` gives, on the speaker's thread.
    explicit Speaker(LibraryLoader load);
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Starts the speaker's thread, which loads the sound library and decodes the cues; later
    // calls do nothing. A cue file missing under the working directory is looked for under
    // `fallbackFolder` when that is not empty.
    void open(const std::string& fallbackFolder = {});

    void playCue(SoundCue cue);
    void stopSound();

    // Whether a cue of ours is sounding, or the device is opening or closing for one.
    bool sounding() const;
    // Blocks until loading has finished, whether or not audio works; at once if it never
    // started. For tools and tests that need the cues before they play; the window never waits.
    void waitUntilSettled();
    // Whether the cues are loaded and the device could be opened.
    bool audioAvailable() const;
    // How many times the device has been opened, the loading's opening included.
    int openings() const;

    // Relative to the current working directory at start-up.
    static const char* cueFile(SoundCue cue);

private:
    struct Device;
    std::shared_ptr<Device> device_;
};
