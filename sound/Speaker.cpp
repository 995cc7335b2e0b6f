#include "sound/Speaker.h"

#include "sound/AlsaOutput.h"
#include "sound/PulseOutput.h"
#include "sound/SoundLibrary.h"
#include "sound/SpeakerState.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// How a cue is asked for and sounded, between the window's thread and the speaker's own:
//
//   loading  The speaker's thread opens the five cues and reads their headers (their samples
//            stay in their files until they play), then connects to the sound server without
//            starting one, and makes one stream for every cue, corked and empty. Where no server
//            answers it opens ALSA's default device once to see that it opens; where neither
//            does, the speaker stays silent to the end.
//   idle     `busy` is clear. A cue sets `busy` (only one caller can), posts its number with the
//            count of stops so far, and wakes the speaker's thread.
//   taken    The speaker's thread takes the request. A stop posted since the request counts one
//            more stop than it carries: the cue is taken back, never begun, and `busy` cleared.
//            A cue whose stream (or connection) is not made yet waits for it, still taken back
//            by a stop, and is dropped where it has not begun within a moment.
//   sounding The whole cue is read from its file into its stream, which is uncorked and
//            drained; a file written over since with another header is not played. A stop
//            lets the stream go at once. Cues asked for now are dropped, as `busy` is set.
//   ended    At the drain's end, or a stop, the stream is let go, the next one for that cue is
//            made, and `busy` is cleared: idle.
//   away     The server that answered has gone (restarted, or ended): `busy` is cleared, and
//            the speaker's thread waits for the next cue, which connects afresh and sounds
//            once the connection and its stream are made. Where the server is still away the
//            cue is dropped and the next tries again; the cues never go past the server to the
//            sound card.
//
// The outputs are peers behind SoundOutput: the server's (PulseOutput) and, where no server
// answers, the sound card's (AlsaOutput), which opens the device for each cue and closes it
// after. The speaker's thread waits only in poll() (the output's descriptors beside the
// wake-up's), so a stop or the end is seen at once, and in reading a cue's samples, from the
// page cache that opening the cue filled.
//
// The window's thread never waits on the server or the sound libraries, and playCue(),
// stopSound(), sounding(), audioAvailable() and output() take no lock. It waits in two places
// only: open() takes the mutex, which the speaker's thread holds just to say it settled or ended;
// and the destructor waits up to 200 ms for the speaker's thread to end (waitUntilSettled()
// waits as long as it must, and is for tools and tests).

namespace {

// A request carries the cue's number, which is its place among the loaded cues.
constexpr bool numberedInOrder() {
    for (std::size_t i = 0; i < cueCount; ++i) {
        if (static_cast<std::size_t>(allCues[i]) != i) {
            return false;
        }
    }
    return true;
}
static_assert(numberedInOrder());

std::uint64_t pack(SoundCue cue, std::uint32_t stops) {
    return std::uint64_t{stops} << 32 | (static_cast<std::uint32_t>(cue) + 1);
}
CueRequest unpack(std::uint64_t word) {
    return {static_cast<std::size_t>((word & 0xFFFFFFFFu) - 1),
            static_cast<std::uint32_t>(word >> 32)};
}

// Plays through the server for the rest of the run where it answers now; false where it does
// not, when the sound card is tried.
bool serveServer(CueRequests& requests, std::chrono::milliseconds lateAfter) {
    const std::optional<PulseLibrary> pa = loadPulseLibrary();
    if (!pa) {
        return false;
    }
    PulseOutput server(*pa, lateAfter);
    SoundOutput::Ended why = server.serve(requests, std::nullopt);
    if (why == SoundOutput::Ended::Absent) {
        return false;
    }
    // A server that answered once is the desktop's own: while it is away each cue tries it
    // again, and none is sent past it to the sound card (ALSA's default is the same server on
    // a desktop). Nothing runs between cues, so a game waiting costs nothing.
    while (why != SoundOutput::Ended::Shutdown) {
        const std::optional<CueRequest> taken = requests.next();
        if (!taken) {
            break;
        }
        why = server.serve(requests, taken);
    }
    return true;
}

void run(SpeakerState& state) {
    // Signals are for the window's thread, and a server gone away is no reason to end.
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        sigaddset(&blocked, signal);
    }
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);

    for (std::size_t i = 0; i < cueCount; ++i) {
        state.cues[i] = cuefile::Cue::open(Speaker::cueFile(allCues[i]), state.fallback);
    }
    CueRequests requests(state);
    if (!serveServer(requests, state.options.lateAfter) && !requests.ending()) {
        if (const std::optional<AlsaLibrary> alsa = loadAlsaLibrary()) {
            AlsaOutput card(*alsa);
            card.serve(requests, std::nullopt);
        }
    }
    state.available.store(false);
    std::lock_guard lock(state.mutex);
    state.settled = true;
    state.finished = true;
    state.changed.notify_all();
}

} // namespace

std::optional<CueRequest> CueRequests::take() {
    const std::uint64_t word = state_.request.exchange(0);
    if (word == 0) {
        return std::nullopt;
    }
    if (state_.options.requestTaken) {
        state_.options.requestTaken();
    }
    return unpack(word);
}

std::optional<CueRequest> CueRequests::next() {
    pollfd wait{descriptor(), POLLIN, 0};
    while (!ending()) {
        if (::poll(&wait, 1, -1) < 0 && errno != EINTR) {
            return std::nullopt;
        }
        drainWakeups();
        if (ending()) {
            break;
        }
        if (const std::optional<CueRequest> taken = take()) {
            return taken;
        }
    }
    return std::nullopt;
}

void CueRequests::settle(Speaker::Output where) {
    std::lock_guard lock(state_.mutex);
    state_.where.store(where);
    state_.available.store(true);
    state_.settled = true;
    state_.changed.notify_all();
}

Speaker::Speaker() : Speaker(Options{}) {}

Speaker::Speaker(Options options) : state_(std::make_shared<SpeakerState>(std::move(options))) {}

void Speaker::open(const std::string& fallbackFolder) {
    std::lock_guard lock(state_->mutex);
    // Without a way to wake its thread the speaker could never be told of a cue: it stays
    // silent, and there is no thread to wait for at the end.
    if (state_->started || !state_->wakeup.valid()) {
        return;
    }
    state_->started = true;
    state_->fallback = fallbackFolder;
    state_->thread = std::thread([state = state_] { run(*state); });
}

Speaker::~Speaker() {
    std::unique_lock lock(state_->mutex);
    if (!state_->started) {
        return;
    }
    state_->shutdown.store(true);
    state_->wakeup.signal();
    // The speaker's thread sees the end at its next poll. One stuck inside a sound library (ALSA
    // routed to a server that hangs) is left to end on its own, holding what it shares.
    if (state_->changed.wait_for(lock, std::chrono::milliseconds(200),
                                 [this] { return state_->finished; })) {
        lock.unlock();
        state_->thread.join();
    } else {
        state_->thread.detach();
    }
}

const char* Speaker::cueFile(SoundCue cue) {
    switch (cue) {
    case SoundCue::StartCue:
        return "oto/ata_a03.wav";
    case SoundCue::CorrectCue:
        return "oto/ta_ge_quiz_yes02.wav";
    case SoundCue::WrongCue:
        return "oto/ta_ge_quiz_no02.wav";
    case SoundCue::PerfectCue:
        return "oto/muci_fan_10.wav";
    case SoundCue::NotPerfectCue:
        return "oto/ata_a10.wav";
    }
    return "";
}

void Speaker::playCue(SoundCue cue) {
    if (!audioAvailable()) {
        return;
    }
    bool idle = false;
    if (!state_->busy.compare_exchange_strong(idle, true)) {
        return;
    }
    state_->request.store(pack(cue, state_->stops.load()));
    state_->wakeup.signal();
}

void Speaker::stopSound() {
    if (audioAvailable()) {
        // Whatever was asked for before now carries one stop fewer than the count, and is taken
        // back or let go by the speaker's thread.
        state_->stops.fetch_add(1);
        state_->wakeup.signal();
    }
}

bool Speaker::sounding() const {
    return state_->busy.load();
}

bool Speaker::audioAvailable() const {
    return state_->available.load();
}

Speaker::Output Speaker::output() const {
    return state_->where.load();
}

void Speaker::waitUntilSettled() {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [this] { return !state_->started || state_->settled; });
}
