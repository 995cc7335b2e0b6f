#include "window/Speaker.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr std::array allCues{SoundCue::StartCue, SoundCue::CorrectCue, SoundCue::WrongCue,
                             SoundCue::PerfectCue, SoundCue::NotPerfectCue};

// Our own cues are under 200 KB. 2 MiB leaves room for a longer cue of the same kind (about 11 s
// of 44.1 kHz 16-bit mono) and bounds what a cue can cost: a link to an endless device or a huge
// file in oto/ is a cue that cannot be played. Decoded for the device, a cue may grow up to some
// twentyfold from 8-bit 8 kHz mono, so the decoded samples have a bound of their own.
constexpr off_t maxCueFileBytes = 2 * 1024 * 1024;
constexpr Uint32 maxCueSampleBytes = 16 * 1024 * 1024;

// The whole cue file, or nothing when it is not a regular file of sane size. Opened without
// blocking, so a FIFO in its place cannot hold up the speaker.
std::vector<char> readCueFile(const char* path) {
    std::vector<char> bytes;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return bytes;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxCueFileBytes) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return bytes;
}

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
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_LoadWAV_RW) loadWav;
    decltype(&Mix_PlayChannelTimed) play;
    decltype(&Mix_Playing) playing;
    decltype(&Mix_HaltChannel) halt;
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
               bind(openAudio, "Mix_OpenAudio") && bind(loadWav, "Mix_LoadWAV_RW") &&
               bind(play, "Mix_PlayChannelTimed") && bind(playing, "Mix_Playing") &&
               bind(halt, "Mix_HaltChannel") && bind(freeChunk, "Mix_FreeChunk") &&
               bind(closeAudio, "Mix_CloseAudio");
    }
};

} // namespace

// Shared with the opening thread, which may outlive the Speaker when the sound server hangs.
struct Speaker::Device {
    void run();
    void openAudio();
    Mix_Chunk* loadCue(const char* path);
    void close();

    Api api{};
    std::atomic<bool> open_{false};
    std::array<Mix_Chunk*, allCues.size()> chunks{};

    std::mutex mutex;
    std::condition_variable settledChanged;
    bool started = false;
    bool settled = false;
    bool abandoned = false;
    std::thread opener;
};

void Speaker::Device::run() {
    // SDL works in a thread of its own making, so that SDL frees that thread's data at its end.
    if (api.load()) {
        SDL_Thread* worker = api.createThread(
            [](void* device) {
                static_cast<Device*>(device)->openAudio();
                return 0;
            },
            "audio-open", this);
        if (worker != nullptr) {
            api.waitThread(worker, nullptr);
            return;
        }
    }
    std::lock_guard lock(mutex);
    settled = true;
    settledChanged.notify_all();
}

void Speaker::Device::openAudio() {
    // SDL's own handlers would swallow SIGINT and SIGTERM.
    api.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL's audio thread wakes once a buffer even in silence: 2048 frames (46 ms) halve those
    // wake-ups against the usual 1024 while a cue still starts well within a tenth of a second.
    const bool ok = api.initSubSystem(SDL_INIT_AUDIO) == 0 &&
                    api.openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) == 0;
    if (ok) {
        // Loaded once, so that a cue costs no file access while a child plays.
        for (std::size_t i = 0; i < allCues.size(); ++i) {
            chunks[i] = loadCue(Speaker::cueFile(allCues[i]));
        }
    } else {
        api.quit();
    }
    std::lock_guard lock(mutex);
    settled = true;
    open_.store(ok, std::memory_order_release);
    if (abandoned) {
        close();
    }
    settledChanged.notify_all();
}

Mix_Chunk* Speaker::Device::loadCue(const char* path) {
    const std::vector<char> bytes = readCueFile(path);
    if (bytes.empty()) {
        return nullptr;
    }
    Mix_Chunk* chunk =
        api.loadWav(api.rwFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (chunk != nullptr && chunk->alen > maxCueSampleBytes) {
        api.freeChunk(chunk);
        chunk = nullptr;
    }
    return chunk;
}

void Speaker::Device::close() {
    if (!open_.exchange(false)) {
        return;
    }
    api.halt(-1);
    for (Mix_Chunk*& chunk : chunks) {
        api.freeChunk(chunk);
        chunk = nullptr;
    }
    api.closeAudio();
    // The speaker is the program's only user of SDL.
    api.quit();
}

Speaker::Speaker() : device_(std::make_shared<Device>()) {}

void Speaker::open() {
    std::lock_guard lock(device_->mutex);
    if (device_->started) {
        return;
    }
    device_->started = true;
    device_->opener = std::thread([device = device_] { device->run(); });
}

Speaker::~Speaker() {
    std::unique_lock lock(device_->mutex);
    if (!device_->started) {
        return;
    }
    if (device_->settled) {
        lock.unlock();
        device_->opener.join();
        device_->close();
        return;
    }
    // Still stuck opening: leave the thread to close what it opens, and do not wait for it.
    device_->abandoned = true;
    device_->opener.detach();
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
    if (!audioOpen() || device_->api.playing(-1) > 0) {
        return;
    }
    if (Mix_Chunk* chunk = device_->chunks[static_cast<std::size_t>(cue)]) {
        device_->api.play(-1, chunk, 0, -1);
    }
}

void Speaker::stopSound() {
    if (audioOpen()) {
        device_->api.halt(-1);
    }
}

bool Speaker::sounding() const {
    return audioOpen() && device_->api.playing(-1) > 0;
}

bool Speaker::audioOpen() const {
    return device_->open_.load(std::memory_order_acquire);
}

void Speaker::waitUntilSettled() {
    std::unique_lock lock(device_->mutex);
    device_->settledChanged.wait(lock, [this] { return !device_->started || device_->settled; });
}
