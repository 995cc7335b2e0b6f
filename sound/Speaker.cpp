#include "sound/Speaker.h"

#include "sound/CueFile.h"
#include "sound/SoundLibrary.h"
#include "sound/Wakeup.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
//            A cue whose stream is not made yet waits for it, still taken back by a stop.
//   sounding The whole cue is read from its file into its stream, which is uncorked and
//            drained; a file written over since with another header is not played. A stop
//            lets the stream go at once. Cues asked for now are dropped, as `busy` is set.
//   ended    At the drain's end, or a stop, the stream is let go, the next one for that cue is
//            made, and `busy` is cleared: idle.
//
// On ALSA the device is opened for each cue and closed after it, as a sound card without a
// server is the machine's alone while open. The speaker's thread waits only in poll() (the
// server's and the device's descriptors beside the wake-up's), so a stop or the end is seen at
// once, and in reading a cue's samples, from the page cache that opening the cue filled; the
// window's thread never blocks at all.

namespace {

constexpr std::array allCues{SoundCue::StartCue, SoundCue::CorrectCue, SoundCue::WrongCue,
                             SoundCue::PerfectCue, SoundCue::NotPerfectCue};
constexpr std::size_t cueCount = allCues.size();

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

// The server keeps at most 4 MiB of a stream, and a cue is written into it whole.
static_assert(cuefile::maxFileBytes <= 4 * 1024 * 1024);

// A cue's request: its number and the stops counted when it was asked for. One word, so that the
// speaker's thread takes both at once; 0 is no request.
struct Request {
    std::size_t cue;
    std::uint32_t stops;
};
std::uint64_t pack(SoundCue cue, std::uint32_t stops) {
    return std::uint64_t{stops} << 32 | (static_cast<std::uint32_t>(cue) + 1);
}
Request unpack(std::uint64_t word) {
    return {static_cast<std::size_t>((word & 0xFFFFFFFFu) - 1),
            static_cast<std::uint32_t>(word >> 32)};
}

pa_sample_spec pulseSpec(const cuefile::Header& cue) {
    return {cue.bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE, cue.rate,
            static_cast<std::uint8_t>(cue.channels)};
}

} // namespace

// Shared with the speaker's thread, which may outlive the Speaker where a sound library hangs.
struct Speaker::Device {
    explicit Device(Options o) : options(std::move(o)) {}

    void run();
    void loadCues();
    void settle(bool ok, Output where);
    // Drops the request waiting, if any; false at the end.
    bool dropRequest();
    // Whether the stops counted now are other than `request` carries.
    bool takenBack(const Request& request) const { return stops.load() != request.stops; }
    void takeRequestHook() const {
        if (options.requestTaken) {
            options.requestTaken();
        }
    }
    void serveAlsa(const AlsaLibrary& alsa);
    void playAlsa(const AlsaLibrary& alsa, const Request& request);

    const Options options;
    // Where cues missing under the working directory are looked for; empty for none.
    std::string fallback;
    std::array<std::optional<cuefile::Cue>, cueCount> cues;
    const Wakeup wakeup;

    // Set by the window's thread when it asks for a cue, cleared by the speaker's thread once
    // the cue has ended or could not start.
    std::atomic<bool> busy{false};
    std::atomic<std::uint64_t> request{0};
    std::atomic<std::uint32_t> stops{0};
    std::atomic<bool> shutdown{false};
    std::atomic<bool> available{false};
    std::atomic<Output> where{Output::None};

    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool settled = false;
    bool finished = false;
    std::thread thread;
};

namespace {

// One connection to the sound server, on the speaker's thread, for as long as it lasts.
class PulseSession {
public:
    enum class Ended { Shutdown, NoServer, Lost };

    PulseSession(const PulseLibrary& pa, Speaker::Device& device) : pa_(pa), device_(device) {
        for (std::size_t i = 0; i < cueCount; ++i) {
            slots_[i].session = this;
            slots_[i].cue = i;
        }
    }
    ~PulseSession();
    PulseSession(const PulseSession&) = delete;
    PulseSession& operator=(const PulseSession&) = delete;

    Ended run();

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
    void startPending();
    void endCue();
    void drained(pa_stream* stream);
    // Lets the sounding cue's stream go, with the next for its cue made unless `makeNext` is
    // false, and clears `busy`.
    void endPlaying(bool makeNext);

    const PulseLibrary& pa_;
    Speaker::Device& device_;
    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_io_event* wake_ = nullptr;
    std::array<Slot, cueCount> slots_{};
    std::size_t unsettled_ = 0;
    bool everReady_ = false;
    Ended ended_ = Ended::Shutdown;
    // The cue taken and waiting for its stream; the cue sounding and its drain.
    std::optional<Request> pending_;
    Slot* playing_ = nullptr;
    std::uint32_t playingStops_ = 0;
    pa_operation* drain_ = nullptr;
};

PulseSession::Ended PulseSession::run() {
    loop_ = pa_.mainloopNew();
    if (loop_ == nullptr) {
        return Ended::NoServer;
    }
    pa_mainloop_api* api = pa_.mainloopApi(loop_);
    wake_ = api->io_new(
        api, device_.wakeup.descriptor(), PA_IO_EVENT_INPUT,
        [](pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* self) {
            static_cast<PulseSession*>(self)->woken();
        },
        this);
    context_ = pa_.contextNew(api, "すうじっこ");
    if (wake_ == nullptr || context_ == nullptr) {
        return Ended::NoServer;
    }
    pa_.contextSetStateCallback(
        context_,
        [](pa_context*, void* self) { static_cast<PulseSession*>(self)->contextChanged(); }, this);
    // Never starting a server of our own: where none answers, ALSA plays.
    if (pa_.contextConnect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return Ended::NoServer;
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
        if (wake_ != nullptr) {
            pa_mainloop_api* api = pa_.mainloopApi(loop_);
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
        for (std::size_t i = 0; i < cueCount; ++i) {
            if (device_.cues[i]) {
                ++unsettled_;
                makeStream(slots_[i]);
            }
        }
        if (unsettled_ == 0) {
            device_.settle(true, Speaker::Output::Server);
        }
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        end(everReady_ ? Ended::Lost : Ended::NoServer);
        break;
    default:
        break;
    }
}

void PulseSession::makeStream(Slot& slot) {
    const cuefile::Header& cue = device_.cues[slot.cue]->header();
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
            device_.settle(true, Speaker::Output::Server);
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
            pending_.reset();
            endCue();
        }
        break;
    default:
        break;
    }
}

void PulseSession::woken() {
    device_.wakeup.drain();
    if (device_.shutdown.load()) {
        end(Ended::Shutdown);
        return;
    }
    if (playing_ != nullptr && device_.stops.load() != playingStops_) {
        endPlaying(true);
    }
    if (const std::uint64_t word = device_.request.exchange(0)) {
        // Asked for while connecting again to a server that went away: dropped, as every cue is
        // while the speaker loads.
        if (!everReady_) {
            endCue();
            return;
        }
        pending_ = unpack(word);
        device_.takeRequestHook();
    }
    if (pending_) {
        startPending();
    }
}

void PulseSession::startPending() {
    const Request request = *pending_;
    Slot& slot = slots_[request.cue];
    if (device_.takenBack(request) || !device_.cues[request.cue]) {
        pending_.reset();
        endCue();
        return;
    }
    if (slot.stream == nullptr) {
        slot.counted = true;
        makeStream(slot);
        if (slot.stream == nullptr) {
            pending_.reset();
            endCue();
        }
        return;
    }
    if (!slot.ready) {
        return;
    }
    pending_.reset();
    const cuefile::Cue& cue = *device_.cues[request.cue];
    // A file written over with another header is not what its stream was made for.
    if (!cue.asOpened()) {
        endCue();
        return;
    }
    if (!writeCue(slot.stream, cue)) {
        releaseStream(slot);
        makeStream(slot);
        endCue();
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
    endCue();
}

void PulseSession::endCue() {
    device_.busy.store(false);
}

} // namespace

void Speaker::Device::run() {
    // Signals are for the window's thread, and a server gone away is no reason to end.
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        sigaddset(&blocked, signal);
    }
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);

    loadCues();
    bool ended = false;
    if (const std::optional<PulseLibrary> pa = loadPulseLibrary()) {
        for (;;) {
            PulseSession::Ended why = PulseSession::Ended::NoServer;
            {
                PulseSession session(*pa, *this);
                why = session.run();
            }
            busy.store(false);
            if (why == PulseSession::Ended::NoServer) {
                break;
            }
            // The server went away: the next cue asked for connects afresh, and is dropped.
            if (why == PulseSession::Ended::Shutdown || !dropRequest()) {
                ended = true;
                break;
            }
        }
    }
    if (!ended && !shutdown.load()) {
        if (const std::optional<AlsaLibrary> alsa = loadAlsaLibrary()) {
            serveAlsa(*alsa);
        }
    }
    available.store(false);
    std::lock_guard lock(mutex);
    settled = true;
    finished = true;
    changed.notify_all();
}

void Speaker::Device::loadCues() {
    for (std::size_t i = 0; i < cueCount; ++i) {
        cues[i] = cuefile::Cue::open(Speaker::cueFile(allCues[i]), fallback);
    }
}

void Speaker::Device::settle(bool ok, Output output) {
    std::lock_guard lock(mutex);
    where.store(output);
    available.store(ok);
    settled = true;
    changed.notify_all();
}

bool Speaker::Device::dropRequest() {
    pollfd wait{wakeup.descriptor(), POLLIN, 0};
    while (!shutdown.load()) {
        if (::poll(&wait, 1, -1) < 0 && errno != EINTR) {
            return false;
        }
        wakeup.drain();
        if (request.exchange(0) != 0) {
            busy.store(false);
            return !shutdown.load();
        }
    }
    return false;
}

void Speaker::Device::serveAlsa(const AlsaLibrary& alsa) {
    snd_pcm_t* pcm = nullptr;
    // Not blocking, so that a device in another program's hands fails at once.
    if (alsa.open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        return;
    }
    alsa.close(pcm);
    settle(true, Output::Alsa);
    pollfd wait{wakeup.descriptor(), POLLIN, 0};
    while (!shutdown.load()) {
        if (::poll(&wait, 1, -1) < 0 && errno != EINTR) {
            break;
        }
        wakeup.drain();
        if (shutdown.load()) {
            break;
        }
        if (const std::uint64_t word = request.exchange(0)) {
            const Request taken = unpack(word);
            takeRequestHook();
            playAlsa(alsa, taken);
            busy.store(false);
        }
    }
}

void Speaker::Device::playAlsa(const AlsaLibrary& alsa, const Request& taken) {
    if (takenBack(taken) || !cues[taken.cue]) {
        return;
    }
    const cuefile::Cue& file = *cues[taken.cue];
    const cuefile::Header& cue = file.header();
    // A part at a time, so that a cue costs no copy of its own. The first is read before the
    // device opens, which is the machine's alone while open and is opened for nothing else.
    std::array<char, 16384> part;
    std::size_t held = file.asOpened() ? file.read(0, part.data(), part.size()) : 0;
    if (held == 0) {
        return;
    }
    snd_pcm_t* pcm = nullptr;
    if (alsa.open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        return;
    }
    // ALSA converts for a device that wants another format; 100 ms of buffer.
    if (alsa.setParams(pcm, cue.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE,
                       SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(cue.channels), cue.rate,
                       1, 100000) < 0) {
        alsa.close(pcm);
        return;
    }
    const int count = alsa.pollCount(pcm);
    std::vector<pollfd> fds(1 + static_cast<std::size_t>(count > 0 ? count : 0));
    fds[0] = {wakeup.descriptor(), POLLIN, 0};
    if (count > 0) {
        alsa.pollDescriptors(pcm, fds.data() + 1, static_cast<unsigned>(count));
    }
    // Whether to go on after waiting up to `ms` for the device or a wake-up (-1: the device).
    const auto waitFor = [&](int ms) {
        const bool device = ms < 0;
        if (::poll(fds.data(), device ? fds.size() : 1, ms) < 0 && errno != EINTR) {
            return false;
        }
        if (fds[0].revents != 0) {
            wakeup.drain();
        }
        return !shutdown.load() && !takenBack(taken);
    };
    const auto frameBytes = static_cast<std::size_t>(cue.frameBytes());
    // `held` bytes of the part read last, from `partAt` in the samples; `written` of them sent.
    std::uint64_t partAt = 0;
    std::size_t written = 0;
    bool going = !takenBack(taken);
    while (going) {
        if (written == held) {
            partAt += held;
            held = file.read(partAt, part.data(), part.size());
            written = 0;
            if (held == 0) {
                break;
            }
        }
        const snd_pcm_sframes_t n =
            alsa.writei(pcm, part.data() + written, (held - written) / frameBytes);
        if (n > 0) {
            written += static_cast<std::size_t>(n) * frameBytes;
        } else if (n == 0 || n == -EAGAIN) {
            going = waitFor(-1);
        } else if (alsa.recover(pcm, static_cast<int>(n), 1) < 0) {
            going = false;
        }
    }
    // A cue shorter than the device's start threshold has not begun by itself.
    if (going && alsa.state(pcm) == SND_PCM_STATE_PREPARED) {
        alsa.start(pcm);
    }
    // Until the device has played the last frame written; a stop or the end cuts it short.
    while (going && alsa.state(pcm) == SND_PCM_STATE_RUNNING) {
        snd_pcm_sframes_t left = 0;
        if (alsa.delay(pcm, &left) < 0 || left <= 0) {
            break;
        }
        going =
            waitFor(static_cast<int>(left * 1000 / static_cast<snd_pcm_sframes_t>(cue.rate)) + 1);
    }
    alsa.drop(pcm);
    alsa.close(pcm);
}

Speaker::Speaker() : Speaker(Options{}) {}

Speaker::Speaker(Options options) : device_(std::make_shared<Device>(std::move(options))) {}

void Speaker::open(const std::string& fallbackFolder) {
    std::lock_guard lock(device_->mutex);
    // Without a way to wake its thread the speaker could never be told of a cue: it stays
    // silent, and there is no thread to wait for at the end.
    if (device_->started || !device_->wakeup.valid()) {
        return;
    }
    device_->started = true;
    device_->fallback = fallbackFolder;
    device_->thread = std::thread([device = device_] { device->run(); });
}

Speaker::~Speaker() {
    std::unique_lock lock(device_->mutex);
    if (!device_->started) {
        return;
    }
    device_->shutdown.store(true);
    device_->wakeup.signal();
    // The speaker's thread sees the end at its next poll. One stuck inside a sound library (ALSA
    // routed to a server that hangs) is left to end on its own, holding what it shares.
    if (device_->changed.wait_for(lock, std::chrono::milliseconds(200),
                                  [this] { return device_->finished; })) {
        lock.unlock();
        device_->thread.join();
    } else {
        device_->thread.detach();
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
    if (!device_->busy.compare_exchange_strong(idle, true)) {
        return;
    }
    device_->request.store(pack(cue, device_->stops.load()));
    device_->wakeup.signal();
}

void Speaker::stopSound() {
    if (audioAvailable()) {
        // Whatever was asked for before now carries one stop fewer than the count, and is taken
        // back or let go by the speaker's thread.
        device_->stops.fetch_add(1);
        device_->wakeup.signal();
    }
}

bool Speaker::sounding() const {
    return device_->busy.load();
}

bool Speaker::audioAvailable() const {
    return device_->available.load();
}

Speaker::Output Speaker::output() const {
    return device_->where.load();
}

void Speaker::waitUntilSettled() {
    std::unique_lock lock(device_->mutex);
    device_->changed.wait(lock, [this] { return !device_->started || device_->settled; });
}
