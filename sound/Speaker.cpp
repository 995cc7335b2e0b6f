#include "sound/Speaker.h"

#include "sound/CueFile.h"
#include "sound/SoundLibrary.h"
#include "sound/Wakeup.h"

#include <poll.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// How a cue is asked for and sounded, between the window's thread and the speaker's own:
//
//   loading  The speaker's thread waits until no earlier speaker's thread is in the sound library,
//            loads it, opens the device once to decode the cues for its format and closes it.
//            Then idle; or, where audio does not work, silent until the end.
//   idle     The device is closed and `busy` is clear. A cue sets `busy` (only one caller can),
//            posts its number and wakes the speaker's thread.
//   opening  The speaker's thread sets the cue `pending` and opens the device; the mixer begins
//            the pending cue at the start of the first buffer it mixes. Cues asked for now are
//            dropped, as `busy` is set. A stop takes the pending cue back, so it is never heard,
//            and the speaker's thread closes the device as soon as it is open.
//   sounding The mixer plays the cue. Its channel-finished notice, or a stop, wakes the thread.
//   closing  The speaker's thread halts the channel, closes the device and clears `busy`: idle.
//
// The speaker's thread only blocks waiting its turn, in the sound library or in poll(); the
// window's thread never blocks at all. At the end the speaker's thread closes what is open, frees
// the cues, quits SDL and lets the next speaker's thread have the library.

namespace {

constexpr std::array allCues{SoundCue::StartCue, SoundCue::CorrectCue, SoundCue::WrongCue,
                             SoundCue::PerfectCue, SoundCue::NotPerfectCue};

// One fixed format, so that the cues decoded for the first opening suit every later one; SDL
// converts for a device that wants another.
constexpr DeviceFormat deviceFormat{MIX_DEFAULT_FREQUENCY, 2, 2};

// SDL keeps its state in globals, so one speaker's thread at a time may be inside it. A thread
// left stuck by a hung sound server keeps it until the server lets go, perhaps past the end of
// main(), so this is never destroyed.
struct LibraryTurn {
    std::mutex mutex;
    std::condition_variable freed;
    bool inUse = false;
};
LibraryTurn& libraryTurn() {
    static auto* turn = new LibraryTurn;
    return *turn;
}

} // namespace

// Shared with the speaker's thread, which may outlive the Speaker when the sound server hangs.
struct Speaker::Device {
    explicit Device(LibraryLoader loader) : load(loader) {}

    void run();
    bool takeLibrary();
    void releaseLibrary();
    void serve();
    bool loadCues();
    Mix_Chunk* loadCue(const char* path);
    bool openDevice();
    void closeDevice();
    void startCue(int cue);
    void finish();
    // The mixer tells of a finished channel through a plain function, so the speaker whose
    // device is open is found through this. There is one speaker at a time in the library.
    static std::atomic<Device*> current;
    // Called by the mixer at the start of every buffer it mixes, on the audio thread.
    static void startPending(void* device, Uint8* stream, int length);

    LibraryLoader load;
    SoundLibrary api{};
    // Where cues missing under the working directory are looked for; empty for none.
    std::string fallback;
    std::array<Mix_Chunk*, allCues.size()> chunks{};
    const Wakeup wakeup;

    // Set by the window's thread when it asks for a cue, cleared by the speaker's thread once
    // the cue has ended and the device is closed, or the cue could not start.
    std::atomic<bool> busy{false};
    // Posted by the window's thread.
    std::atomic<int> requestedCue{-1};
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> shutdown{false};
    // Posted by the mixer.
    std::atomic<bool> channelDone{false};
    // The cue that the next mixed buffer starts with.
    std::atomic<Mix_Chunk*> pending{nullptr};

    std::atomic<bool> available{false};
    std::atomic<int> openings{0};
    bool deviceOpen = false;

    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool settled = false;
    bool finished = false;
    std::thread thread;
};

std::atomic<Speaker::Device*> Speaker::Device::current{nullptr};

void Speaker::Device::run() {
    if (takeLibrary()) {
        if (std::optional<SoundLibrary> library = load()) {
            api = *library;
            serve();
            // SDL keeps data of its own for every thread that called it.
            api.tlsCleanup();
        }
        releaseLibrary();
    }
    std::lock_guard lock(mutex);
    settled = true;
    finished = true;
    changed.notify_all();
}

bool Speaker::Device::takeLibrary() {
    LibraryTurn& turn = libraryTurn();
    std::unique_lock lock(turn.mutex);
    turn.freed.wait(lock, [this, &turn] { return !turn.inUse || shutdown.load(); });
    if (shutdown.load()) {
        return false;
    }
    turn.inUse = true;
    return true;
}

void Speaker::Device::releaseLibrary() {
    LibraryTurn& turn = libraryTurn();
    {
        std::lock_guard lock(turn.mutex);
        turn.inUse = false;
    }
    turn.freed.notify_all();
}

Mix_Chunk* Speaker::Device::loadCue(const char* path) {
    const std::vector<char> bytes = cuefile::read(path, fallback);
    // Refused before decoding: a small file of a low rate would take many times the bound to
    // decode before its size could be checked.
    const std::uint64_t decoded = cuefile::decodedBytes(bytes, deviceFormat);
    if (decoded == 0 || decoded > cuefile::maxDecodedBytes) {
        return nullptr;
    }
    return api.loadWav(api.rwFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
}

bool Speaker::Device::openDevice() {
    // 1024 frames (23 ms) a buffer.
    const bool ok = api.openAudio(deviceFormat.rate, AUDIO_S16SYS, deviceFormat.channels, 1024,
                                  nullptr, 0) == 0;
    if (ok) {
        deviceOpen = true;
        openings.fetch_add(1, std::memory_order_relaxed);
    }
    return ok;
}

void Speaker::Device::closeDevice() {
    if (deviceOpen) {
        api.closeAudio();
        deviceOpen = false;
    }
}

bool Speaker::Device::loadCues() {
    // SDL's own handlers would swallow SIGINT and SIGTERM.
    api.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (api.initSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    // The hook is the mixer's own and stays across openings; the cues are decoded for the
    // device's format, so the device is opened once for that.
    api.hookMusic(&Device::startPending, this);
    current.store(this);
    api.channelFinished([](int) {
        if (Device* device = current.load()) {
            device->channelDone.store(true);
            device->wakeup.signal();
        }
    });
    if (!openDevice()) {
        return false;
    }
    for (std::size_t i = 0; i < allCues.size(); ++i) {
        chunks[i] = loadCue(Speaker::cueFile(allCues[i]));
    }
    closeDevice();
    return true;
}

void Speaker::Device::startPending(void* device, Uint8*, int) {
    auto* self = static_cast<Device*>(device);
    // The cue starts in the very buffer being mixed, the first the mixer mixes: it is begun here,
    // on the audio thread, rather than by the speaker's thread racing the device's first buffer.
    if (Mix_Chunk* chunk = self->pending.exchange(nullptr)) {
        self->api.play(-1, chunk, 0, -1);
    }
}

void Speaker::Device::startCue(int cue) {
    Mix_Chunk* chunk = chunks[static_cast<std::size_t>(cue)];
    if (chunk == nullptr) {
        busy.store(false);
        return;
    }
    channelDone.store(false);
    pending.store(chunk);
    if (!openDevice()) {
        pending.store(nullptr);
        busy.store(false);
        return;
    }
    // Stopped while it opened: the stop took the pending cue back, and nothing was heard.
    if (stopRequested.exchange(false)) {
        finish();
    }
}

void Speaker::Device::finish() {
    api.halt(-1);
    pending.store(nullptr);
    closeDevice();
    channelDone.store(false);
    busy.store(false);
}

void Speaker::Device::serve() {
    const bool ok = loadCues();
    {
        std::lock_guard lock(mutex);
        available.store(ok);
        settled = true;
        changed.notify_all();
    }
    if (!ok) {
        current.store(nullptr);
        api.quit();
        return;
    }
    pollfd wait{wakeup.descriptor(), POLLIN, 0};
    while (!shutdown.load()) {
        if (::poll(&wait, 1, -1) < 0 && errno != EINTR) {
            break;
        }
        wakeup.drain();
        if (shutdown.load()) {
            break;
        }
        const bool stop = stopRequested.exchange(false);
        const int cue = requestedCue.exchange(-1);
        if (deviceOpen && (stop || channelDone.load())) {
            finish();
        } else if (cue >= 0) {
            if (stop) {
                busy.store(false);
            } else {
                startCue(cue);
            }
        }
    }
    if (deviceOpen) {
        finish();
    }
    current.store(nullptr);
    for (Mix_Chunk*& chunk : chunks) {
        api.freeChunk(chunk);
        chunk = nullptr;
    }
    // The speaker is the program's only user of SDL.
    api.quit();
}

Speaker::Speaker() : Speaker(loadSoundLibrary) {}

Speaker::Speaker(LibraryLoader load) : device_(std::make_shared<Device>(load)) {}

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
    {
        // A speaker still waiting for the library gives up waiting.
        std::lock_guard library(libraryTurn().mutex);
    }
    libraryTurn().freed.notify_all();
    // A speaker that is not stuck in the sound library ends at once; one stuck opening a device
    // of a hung sound server is left to end on its own, holding what it shares.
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
    device_->requestedCue.store(static_cast<int>(cue));
    device_->wakeup.signal();
}

void Speaker::stopSound() {
    if (audioAvailable()) {
        // A cue whose device is still opening is taken back before the mixer can begin it.
        device_->pending.store(nullptr);
        device_->stopRequested.store(true);
        device_->wakeup.signal();
    }
}

bool Speaker::sounding() const {
    return device_->busy.load();
}

bool Speaker::audioAvailable() const {
    return device_->available.load();
}

int Speaker::openings() const {
    return device_->openings.load();
}

void Speaker::waitUntilSettled() {
    std::unique_lock lock(device_->mutex);
    device_->changed.wait(lock, [this] { return !device_->started || device_->settled; });
}
