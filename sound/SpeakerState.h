#pragma once

#include "sound/CueFile.h"
#include "sound/Speaker.h"
#include "sound/Wakeup.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// What the window's thread and the speaker's share. It is held by both, since the speaker's
// thread may outlive the Speaker where a sound library hangs.

constexpr std::array allCues{SoundCue::StartCue, SoundCue::CorrectCue, SoundCue::WrongCue,
                             SoundCue::PerfectCue, SoundCue::NotPerfectCue};
constexpr std::size_t cueCount = allCues.size();

// A cue's request: its number, which is its place among the loaded cues, and the stops counted
// when it was asked for.
struct CueRequest {
    std::size_t cue;
    std::uint32_t stops;
};

struct SpeakerState {
    explicit SpeakerState(Speaker::Options o) : options(std::move(o)) {}

    const Speaker::Options options;
    // Where cues missing under the working directory are looked for; empty for none.
    std::string fallback;
    // Written by the speaker's thread before it settles, read only by it.
    std::array<std::optional<cuefile::Cue>, cueCount> cues;
    const Wakeup wakeup;

    // Set by the window's thread when it asks for a cue, cleared by the speaker's thread once
    // the cue has ended or could not start.
    std::atomic<bool> busy{false};
    // The request waiting, packed in one word so that the speaker's thread takes the cue and
    // its stops at once; 0 is none.
    std::atomic<std::uint64_t> request{0};
    std::atomic<std::uint32_t> stops{0};
    std::atomic<bool> shutdown{false};
    std::atomic<bool> available{false};
    std::atomic<Speaker::Output> where{Speaker::Output::None};

    // Held by the speaker's thread only to say that it settled or ended, never across a call into
    // a sound library.
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool settled = false;
    bool finished = false;
    std::thread thread;
};

// The speaker's thread's side of the shared state, as an output sees it.
class CueRequests {
public:
    explicit CueRequests(SpeakerState& state) : state_(state) {}

    // Readable whenever there is something to look at: a request, a stop or the end.
    int descriptor() const { return state_.wakeup.descriptor(); }
    void drainWakeups() const { state_.wakeup.drain(); }
    bool ending() const { return state_.shutdown.load(); }
    std::uint32_t stops() const { return state_.stops.load(); }

    // The request waiting, if any, taken so that it is seen once.
    std::optional<CueRequest> take();
    // Waits in poll() on the wake-up alone for the next request; none at the end.
    std::optional<CueRequest> next();
    // Whether a stop has come since `request` was asked for.
    bool takenBack(const CueRequest& request) const { return stops() != request.stops; }
    // The loaded cue of that number, or nothing where its file is no cue we play.
    const cuefile::Cue* cue(std::size_t number) const {
        return state_.cues[number] ? &*state_.cues[number] : nullptr;
    }
    // The cue taken has ended, or could not start: the next may be asked for.
    void ended() { state_.busy.store(false); }
    // As `ended`, unless a cue asked for is still waiting to be taken: it keeps the speaker busy
    // until it is, so that no second cue is asked for beside it. While `busy` is set the window's
    // thread posts nothing, so the request cannot come between the look and the clearing.
    void endedUnlessWaiting() {
        if (state_.request.load() == 0) {
            ended();
        }
    }
    // Cues are heard at `where` from now on.
    void settle(Speaker::Output where);

private:
    SpeakerState& state_;
};
