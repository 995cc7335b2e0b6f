#include "sound/PulseOutput.h"

#include <array>
#include <cstdint>

namespace {

// The server keeps at most 4 MiB of a stream, and a cue is written into it whole.
static_assert(cuefile::maxFileBytes <= 4 * 1024 * 1024);

pa_sample_spec pulseSpec(const cuefile::Header& cue) {
    return {cue.bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE, cue.rate,
            static_cast<std::uint8_t>(cue.channels)};
}

// One connection to the sound server, for as long as it lasts.
class PulseSession {
public:
    using Ended = SoundOutput::Ended;

    PulseSession(const PulseLibrary& pa, CueRequests& requests, pa_usec_t lateAfter)
        : pa_(pa), requests_(requests), lateAfter_(lateAfter) {
        for (std::size_t i = 0; i < cueCount; ++i) {
            slots_[i].session = this;
            slots_[i].cue = i;
        }
    }
    ~PulseSession();
    PulseSession(const PulseSession&) = delete;
    PulseSession& operator=(const PulseSession&) = delete;

    Ended run(std::optional<CueRequest> first);

private:
    struct Slot {
        PulseSession* session = nullptr;
        std::size_t cue = 0;
        pa_stream* stream = nullptr;
        bool ready = false;
        // Counted once as made or failed, for settling.
        bool counted = false;
    };

    void end(Ended why);
    void contextChanged();
    void makeStream(Slot& slot);
    // Writes the whole of `cue` into `stream`, read from its file straight into the library's
    // own buffers. False where the stream takes none of it, or no more after a part (what it has
    // goes with the stream), or nothing of the file can be read.
    bool writeCue(pa_stream* stream, const cuefile::Cue& cue);
    void releaseStream(Slot& slot);
    void streamChanged(Slot& slot);
    void countSettled(Slot& slot);
    void woken();
    // Holds `request` until its stream is ready, for no longer than lateAfter_.
    void await(const CueRequest& request);
    void startPending();
    void dropPending();
    void drained(pa_stream* stream);
    // Lets the sounding cue's stream go, with the next for its cue made unless `makeNext` is
    // false, and ends the cue.
    void endPlaying(bool makeNext);

    const PulseLibrary& pa_;
    CueRequests& requests_;
    const pa_usec_t lateAfter_;
    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_io_event* wake_ = nullptr;
    pa_time_event* late_ = nullptr;
    std::array<Slot, cueCount> slots_{};
    std::size_t unsettled_ = 0;
    bool everReady_ = false;
    Ended ended_ = Ended::Absent;
    // The cue taken and waiting for its stream; the cue sounding and its drain.
    std::optional<CueRequest> pending_;
    Slot* playing_ = nullptr;
    std::uint32_t playingStops_ = 0;
    pa_operation* drain_ = nullptr;
};

PulseSession::Ended PulseSession::run(std::optional<CueRequest> first) {
    loop_ = pa_.mainloopNew();
    if (loop_ == nullptr) {
        return Ended::Absent;
    }
    pa_mainloop_api* api = pa_.mainloopApi(loop_);
    wake_ = api->io_new(
        api, requests_.descriptor(), PA_IO_EVENT_INPUT,
        [](pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* self) {
            static_cast<PulseSession*>(self)->woken();
        },
        this);
    context_ = pa_.contextNew(api, "すうじっこ");
    if (wake_ == nullptr || context_ == nullptr) {
        return Ended::Absent;
    }
    pa_.contextSetStateCallback(
        context_,
        [](pa_context*, void* self) { static_cast<PulseSession*>(self)->contextChanged(); }, this);
    // A cue that comes back to a server gone away waits for the connection as for its stream.
    if (first) {
        await(*first);
    }
    // Never starting a server of our own: where none answers, ALSA plays.
    if (pa_.contextConnect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return Ended::Absent;
    }
    // A shutdown posted before the loop ran is seen at its first poll.
    pa_.mainloopRun(loop_, nullptr);
    return ended_;
}

PulseSession::~PulseSession() {
    if (drain_ != nullptr) {
        pa_.operationCancel(drain_);
        pa_.operationUnref(drain_);
    }
    for (Slot& slot : slots_) {
        releaseStream(slot);
    }
    if (context_ != nullptr) {
        pa_.contextSetStateCallback(context_, nullptr, nullptr);
        pa_.contextDisconnect(context_);
        pa_.contextUnref(context_);
    }
    if (loop_ != nullptr) {
        pa_mainloop_api* api = pa_.mainloopApi(loop_);
        if (late_ != nullptr) {
            api->time_free(late_);
        }
        if (wake_ != nullptr) {
            api->io_free(wake_);
        }
        pa_.mainloopFree(loop_);
    }
}

void PulseSession::end(Ended why) {
    ended_ = why;
    pa_.mainloopQuit(loop_, 0);
}

void PulseSession::contextChanged() {
    switch (pa_.contextGetState(context_)) {
    case PA_CONTEXT_READY:
        everReady_ = true;
        // Every stream is counted before any is made, as one that fails at once is counted off
        // at once.
        for (std::size_t i = 0; i < cueCount; ++i) {
            unsettled_ += requests_.cue(i) != nullptr;
        }
        if (unsettled_ == 0) {
            requests_.settle(Speaker::Output::Server);
        }
        for (std::size_t i = 0; i < cueCount; ++i) {
            if (requests_.cue(i) != nullptr) {
                makeStream(slots_[i]);
            }
        }
        if (pending_) {
            startPending();
        }
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        end(everReady_ ? Ended::Lost : Ended::Absent);
        break;
    default:
        break;
    }
}

void PulseSession::makeStream(Slot& slot) {
    const cuefile::Header& cue = requests_.cue(slot.cue)->header();
    const pa_sample_spec spec = pulseSpec(cue);
    slot.stream = pa_.streamNew(context_, Speaker::cueFile(allCues[slot.cue]), &spec, nullptr);
    if (slot.stream == nullptr) {
        countSettled(slot);
        return;
    }
    pa_.streamSetStateCallback(
        slot.stream,
        [](pa_stream*, void* s) {
            auto* slot = static_cast<Slot*>(s);
            slot->session->streamChanged(*slot);
        },
        &slot);
    // Room for the whole cue, which is written at once; the drain asked for with it starts the
    // playback however little the cue is. The server picks the rest.
    constexpr auto serverPicks = static_cast<std::uint32_t>(-1);
    const pa_buffer_attr attr{serverPicks, static_cast<std::uint32_t>(cue.dataBytes), serverPicks,
                              serverPicks, serverPicks};
    if (pa_.streamConnectPlayback(slot.stream, nullptr, &attr, PA_STREAM_START_CORKED, nullptr,
                                  nullptr) < 0) {
        releaseStream(slot);
        countSettled(slot);
    }
}

void PulseSession::releaseStream(Slot& slot) {
    if (slot.stream == nullptr) {
        return;
    }
    pa_.streamSetStateCallback(slot.stream, nullptr, nullptr);
    pa_.streamDisconnect(slot.stream);
    pa_.streamUnref(slot.stream);
    slot.stream = nullptr;
    slot.ready = false;
}

void PulseSession::countSettled(Slot& slot) {
    if (!slot.counted) {
        slot.counted = true;
        if (--unsettled_ == 0) {
            requests_.settle(Speaker::Output::Server);
        }
    }
}

void PulseSession::streamChanged(Slot& slot) {
    switch (pa_.streamGetState(slot.stream)) {
    case PA_STREAM_READY:
        slot.ready = true;
        countSettled(slot);
        if (pending_ && pending_->cue == slot.cue) {
            startPending();
        }
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        // Made again when its cue is next asked for.
        if (playing_ == &slot) {
            endPlaying(false);
        }
        releaseStream(slot);
        countSettled(slot);
        if (pending_ && pending_->cue == slot.cue) {
            dropPending();
        }
        break;
    default:
        break;
    }
}

void PulseSession::woken() {
    requests_.drainWakeups();
    if (requests_.ending()) {
        end(Ended::Shutdown);
        return;
    }
    if (playing_ != nullptr && requests_.stops() != playingStops_) {
        endPlaying(true);
    }
    if (const std::optional<CueRequest> taken = requests_.take()) {
        await(*taken);
    }
    if (pending_) {
        startPending();
    }
}

void PulseSession::await(const CueRequest& request) {
    pending_ = request;
    // Only the latest cue taken is waited for: the one time is moved on for each.
    const pa_usec_t due = pa_.rtclockNow() + lateAfter_;
    if (late_ != nullptr) {
        pa_.contextRttimeRestart(context_, late_, due);
        return;
    }
    late_ = pa_.contextRttimeNew(
        context_, due,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
            auto* session = static_cast<PulseSession*>(self);
            if (session->pending_) {
                session->dropPending();
            }
        },
        this);
}

void PulseSession::startPending() {
    const CueRequest request = *pending_;
    Slot& slot = slots_[request.cue];
    const cuefile::Cue* cue = requests_.cue(request.cue);
    if (requests_.takenBack(request) || cue == nullptr) {
        dropPending();
        return;
    }
    if (!everReady_) {
        return;
    }
    if (slot.stream == nullptr) {
        slot.counted = true;
        makeStream(slot);
        if (slot.stream == nullptr) {
            dropPending();
        }
        return;
    }
    if (!slot.ready) {
        return;
    }
    pending_.reset();
    // A file written over with another header is not what its stream was made for.
    if (!cue->asOpened()) {
        requests_.ended();
        return;
    }
    if (!writeCue(slot.stream, *cue)) {
        releaseStream(slot);
        makeStream(slot);
        requests_.ended();
        return;
    }
    if (pa_operation* uncork = pa_.streamCork(slot.stream, 0, nullptr, nullptr)) {
        pa_.operationUnref(uncork);
    }
    drain_ = pa_.streamDrain(
        slot.stream,
        [](pa_stream* stream, int, void* self) {
            static_cast<PulseSession*>(self)->drained(stream);
        },
        this);
    playing_ = &slot;
    playingStops_ = request.stops;
    // Stopped since the check: the stop's wake-up, still to come, lets the stream go.
}

void PulseSession::dropPending() {
    pending_.reset();
    requests_.ended();
}

bool PulseSession::writeCue(pa_stream* stream, const cuefile::Cue& cue) {
    const std::uint64_t total = cue.header().dataBytes;
    std::uint64_t sent = 0;
    while (sent < total) {
        void* buffer = nullptr;
        // The library gives at most one block of its pool, whole frames.
        auto size = static_cast<std::size_t>(total - sent);
        if (pa_.streamBeginWrite(stream, &buffer, &size) < 0) {
            return false;
        }
        const std::size_t got = cue.read(sent, buffer, size);
        if (got == 0) {
            // Nothing more can be read (the file cut short since its check): what was read plays.
            pa_.streamCancelWrite(stream);
            return sent > 0;
        }
        if (pa_.streamWrite(stream, buffer, got, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            pa_.streamCancelWrite(stream);
            return false;
        }
        sent += got;
    }
    return true;
}

void PulseSession::drained(pa_stream* stream) {
    if (playing_ == nullptr || playing_->stream != stream) {
        return;
    }
    // Done with, so not to be cancelled.
    if (drain_ != nullptr) {
        pa_.operationUnref(drain_);
        drain_ = nullptr;
    }
    endPlaying(true);
}

void PulseSession::endPlaying(bool makeNext) {
    if (drain_ != nullptr) {
        pa_.operationCancel(drain_);
        pa_.operationUnref(drain_);
        drain_ = nullptr;
    }
    Slot& slot = *playing_;
    playing_ = nullptr;
    releaseStream(slot);
    if (makeNext) {
        makeStream(slot);
    }
    requests_.ended();
}

} // namespace

SoundOutput::Ended PulseOutput::serve(CueRequests& requests, std::optional<CueRequest> first) {
    Ended why = Ended::Absent;
    {
        PulseSession session(pa_, requests,
                             static_cast<pa_usec_t>(lateAfter_.count()) * PA_USEC_PER_MSEC);
        why = session.run(first);
    }
    // Whatever was taken and not yet ended went with the connection; a cue asked for as it went
    // is taken at the next connection.
    requests.endedUnlessWaiting();
    return why;
}
