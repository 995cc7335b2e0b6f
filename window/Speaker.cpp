#include "Speaker.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {
constexpr std::array allCues{SoundCue::StartCue, SoundCue::CorrectCue, SoundCue::WrongCue,
                             SoundCue::PerfectCue, SoundCue::NotPerfectCue};
}

// Shared with the opening thread, which may outlive the Speaker when the sound server hangs.
struct Speaker::Device {
    void open();
    void close();

    std::atomic<bool> open_{false};
    std::array<Mix_Chunk*, allCues.size()> chunks{};

    std::mutex mutex;
    std::condition_variable settledChanged;
    bool settled = false;
    bool abandoned = false;
    // An SDL thread rather than a std::thread, so that SDL frees the thread's own data at its end.
    SDL_Thread* opener = nullptr;
};

void Speaker::Device::open() {
    // SDL's own handlers would swallow SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                    Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (ok) {
        // Loaded once, so that a cue costs no file access while a child plays.
        for (std::size_t i = 0; i < allCues.size(); ++i) {
            chunks[i] = Mix_LoadWAV(Speaker::cueFile(allCues[i]));
        }
    } else {
        SDL_Quit();
    }
    std::lock_guard lock(mutex);
    settled = true;
    open_.store(ok, std::memory_order_release);
    if (abandoned) {
        close();
    }
    settledChanged.notify_all();
}

void Speaker::Device::close() {
    if (!open_.exchange(false)) {
        return;
    }
    Mix_HaltChannel(-1);
    for (Mix_Chunk*& chunk : chunks) {
        Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
    Mix_CloseAudio();
    // The speaker is the program's only user of SDL.
    SDL_Quit();
}

Speaker::Speaker() : device_(std::make_shared<Device>()) {
    // The thread holds its own reference, released as it ends.
    auto* held = new std::shared_ptr<Device>(device_);
    device_->opener = SDL_CreateThread(
        [](void* data) {
            const std::unique_ptr<std::shared_ptr<Device>> device(
                static_cast<std::shared_ptr<Device>*>(data));
            (*device)->open();
            return 0;
        },
        "audio-open", held);
    if (device_->opener == nullptr) {
        delete held;
        std::lock_guard lock(device_->mutex);
        device_->settled = true;
    }
}

Speaker::~Speaker() {
    std::unique_lock lock(device_->mutex);
    if (device_->settled) {
        lock.unlock();
        SDL_WaitThread(device_->opener, nullptr);
        device_->close();
        return;
    }
    // Still stuck opening: leave the thread to close what it opens, and do not wait for it.
    device_->abandoned = true;
    SDL_DetachThread(device_->opener);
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
    if (!audioOpen() || Mix_Playing(-1) > 0) {
        return;
    }
    if (Mix_Chunk* chunk = device_->chunks[static_cast<std::size_t>(cue)]) {
        Mix_PlayChannel(-1, chunk, 0);
    }
}

void Speaker::stopSound() {
    if (audioOpen()) {
        Mix_HaltChannel(-1);
    }
}

bool Speaker::sounding() const {
    return audioOpen() && Mix_Playing(-1) > 0;
}

bool Speaker::audioOpen() const {
    return device_->open_.load(std::memory_order_acquire);
}

void Speaker::waitUntilSettled() {
    std::unique_lock lock(device_->mutex);
    device_->settledChanged.wait(lock, [this] { return device_->settled; });
}
