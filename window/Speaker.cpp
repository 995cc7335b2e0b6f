#include "window/Speaker.h"

#include "window/CueFile.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <unistd.h>

#include <poll.h>
#include <sys/eventfd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::array allCues{SoundCue::StartCue, SoundCue::CorrectCue, SoundCue::WrongCue,
                             SoundCue::PerfectCue, SoundCue::NotPerfectCue};

// One fixed format, so that the cues decoded for the first opening suit every later one; SDL
// converts for a device that wants another.
constexpr DeviceFormat deviceFormat{MIX_DEFAULT_FREQUENCY, 2, 2};

void discardAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA writes its failed probe of the default device to standard error, eight
// lines at every start. A missing device is already a silent speaker and the player can do nothing
// about it, so ALSA's own error handler is replaced by one that says nothing.
void quietAlsa() {
    // SDL links ALSA, so it is loaded by now; this only looks it up.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (alsa == nullptr) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(discardAlsaMessage);
    }
    dlclose(alsa);
}

// SDL2_mixer and the four dozen libraries it pulls in are loaded at run time, off the main
// thread: linked in, they would add a good part to the program's start-up time and memory.
struct Api {
    decltype(&SDL_SetHint) setHint;
    decltype(&SDL_InitSubSystem) initSubSystem;
    decltype(&SDL_Quit) quit;
    decltype(&SDL_CreateThread) createThread;
    decltype(&SDL_WaitThread) waitThread;
    decltype(&SDL_RWFromConstMem) rwFromConstMem;
    decltype(&Mix_OpenAudioDevice) openAudio;
    decltype(&Mix_LoadWAV_RW) loadWav;
    decltype(&Mix_PlayChannelTimed) play;
    decltype(&Mix_HaltChannel) halt;
    decltype(&Mix_HookMusic) hookMusic;
    decltype(&Mix_ChannelFinished) channelFinished;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_CloseAudio) closeAudio;

    bool load() {
        void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return false;
        }
        quietAlsa();
        // dlsym's result is an untyped address, and this is the one place it is given its type.
        const auto bind = [library](auto& function, const char* name) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            return function != nullptr;
        };
        return bind(setHint, "SDL_SetHint") && bind(initSubSystem, "SDL_InitSubSystem") &&
               bind(quit, "SDL_Quit") && bind(createThread, "SDL_CreateThread") &&
               bind(waitThread, "SDL_WaitThread") && bind(rwFromConstMem, "SDL_RWFromConstMem") &&
               bind(openAudio, "Mix_OpenAudioDevice") && bind(loadWav, "Mix_LoadWAV_RW") &&
               bind(play, "Mix_PlayChannelTimed") && bind(halt, "Mix_HaltChannel") &&
               bind(hookMusic, "Mix_HookMusic") && bind(channelFinished, "Mix_ChannelFinished") &&
               bind(freeChunk, "Mix_FreeChunk") && bind(closeAudio, "Mix_CloseAudio");
    }
};

void wake(int event) {
    const std::uint64_t one = 1;
    // The descriptor is non-blocking, so this never waits.
    static_cast<void>(::write(event, &one, sizeof one));
}

} // namespace

// Shared with the speaker's thread, which may outlive the Speaker when the sound server hangs.
struct Speaker::Device {

    void run();
    void serve();
    bool loadCues();
    Mix_Chunk* loadCue(const char* path);
    bool openDevice();
    void closeDevice();
    void startCue(int cue);
    void finish();
    // The mixer tells of a finished channel through a plain function, so the speaker whose
    // device is open is found through this. There is one speaker at a time in the program.
    static std::atomic<Device*> current;
    // Called by the mixer at the start of every buffer it mixes, on the audio thread.
    static void startPending(void* device, Uint8* stream, int length);

    Api api{};
    // Where cues missing under the working directory are looked for; empty for none.
    std::string fallback;
    std::array<Mix_Chunk*, allCues.size()> chunks{};
    const int event = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);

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

    ~Device() {
        if (event >= 0) {
            ::close(event);
        }
    }
};

std::atomic<Speaker::Device*> Speaker::Device::current{nullptr};

void Speaker::Device::run() {
    // SDL works in a thread of its own making, so that SDL frees that thread's data at its end.
    if (api.load()) {
        SDL_Thread* worker = api.createThread(
            [](void* device) {
                static_cast<Device*>(device)->serve();
                return 0;
            },
            "speaker", this);
        if (worker != nullptr) {
            api.waitThread(worker, nullptr);
        }
    }
    std::lock_guard lock(mutex);
    settled = true;
    finished = true;
    changed.notify_all();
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
            wake(device->event);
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
    // Stopped while it opened: the cue ends before it is heard.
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
    pollfd wait{event, POLLIN, 0};
    while (!shutdown.load()) {
        if (::poll(&wait, 1, -1) < 0 && errno != EINTR) {
            break;
        }
        std::uint64_t count = 0;
        static_cast<void>(::read(event, &count, sizeof count));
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

Speaker::Speaker() : device_(std::make_shared<Device>()) {}

void Speaker::open(const std::string& fallbackFolder) {
    std::lock_guard lock(device_->mutex);
    if (device_->started) {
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
    wake(device_->event);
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
    wake(device_->event);
}

void Speaker::stopSound() {
    if (audioAvailable()) {
        device_->stopRequested.store(true);
        wake(device_->event);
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
