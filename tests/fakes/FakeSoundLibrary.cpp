/*
 * Supplies a table of plain functions that stand in for the audio library and record their use in
 * one process-wide state guarded by a mutex. A test calls reset(), hands the table from load() to
 * the code under test, and reads counts() afterwards. With hold() in force, an opening announces
 * itself and then blocks until release(), so a test can act while another thread is in the middle
 * of opening.
 */
#include "fakes/FakeSoundLibrary.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace fakesound {
namespace {

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    Counts counts;
    void (*hook)(void*, Uint8*, int) = nullptr;
    void* hookArgument = nullptr;
};

State& state() {
    static State instance;
    return instance;
}

// The one chunk that every load returns: its address is never null, and being static it needs no
// freeing.
Mix_Chunk chunk{};

SDL_bool setHint(const char*, const char*) {
    return SDL_TRUE;
}

int initSubSystem(Uint32) {
    std::lock_guard lock(state().mutex);
    Counts& c = state().counts;
    // The increment happens before std::max compares, so the peak includes the caller entering
    // now: with inside 1 and mostInside 1, both become 2.
    c.mostInside = std::max(c.mostInside, ++c.inside);
    return 0;
}

void quit() {
    std::lock_guard lock(state().mutex);
    --state().counts.inside;
}

void tlsCleanup() {}

SDL_RWops* rwFromConstMem(const void*, int) {
    return nullptr;
}

int openAudio(int, Uint16, int, int, const char*, int) {
    void (*hook)(void*, Uint8*, int) = nullptr;
    void* argument = nullptr;
    {
        std::unique_lock lock(state().mutex);
        ++state().counts.openingsBegun;
        // Announced before the wait below, so that waitForOpeningsBegun() wakes even while
        // openings are held.
        state().changed.notify_all();
        state().changed.wait(lock, [] { return !state().held; });
        ++state().counts.openings;
        // Copied under the lock but called after it is released: the mutex is not recursive, so a
        // hook that called back into play() or closeAudio() would otherwise deadlock.
        hook = state().hook;
        argument = state().hookArgument;
    }
    // The device's first buffer, mixed as soon as it is open.
    if (hook != nullptr) {
        Uint8 buffer[4]{};
        hook(argument, buffer, sizeof buffer);
    }
    return 0;
}

Mix_Chunk* loadWav(SDL_RWops*, int) {
    return &chunk;
}

int play(int, Mix_Chunk*, int, int) {
    std::lock_guard lock(state().mutex);
    ++state().counts.plays;
    return 0;
}

int halt(int) {
    return 0;
}

void hookMusic(void (*hook)(void*, Uint8*, int), void* argument) {
    std::lock_guard lock(state().mutex);
    state().hook = hook;
    state().hookArgument = argument;
}

void channelFinished(void (*)(int)) {}

void freeChunk(Mix_Chunk*) {}

void closeAudio() {
    std::lock_guard lock(state().mutex);
    ++state().counts.closes;
}

} // namespace

void reset() {
    std::lock_guard lock(state().mutex);
    state().held = false;
    state().counts = {};
    state().hook = nullptr;
    state().hookArgument = nullptr;
}

std::optional<SoundLibrary> load() {
    return SoundLibrary{
        .setHint = setHint,
        .initSubSystem = initSubSystem,
        .quit = quit,
        .tlsCleanup = tlsCleanup,
        .rwFromConstMem = rwFromConstMem,
        .openAudio = openAudio,
        .loadWav = loadWav,
        .play = play,
        .halt = halt,
        .hookMusic = hookMusic,
        .channelFinished = channelFinished,
        .freeChunk = freeChunk,
        .closeAudio = closeAudio,
    };
}

void hold() {
    std::lock_guard lock(state().mutex);
    state().held = true;
}

void release() {
    {
        std::lock_guard lock(state().mutex);
        state().held = false;
    }
    state().changed.notify_all();
}

void waitForOpeningsBegun(int count) {
    std::unique_lock lock(state().mutex);
    // The count runs from the last reset() and may already be past `count`, hence >= rather than
    // ==.
    state().changed.wait(lock, [count] { return state().counts.openingsBegun >= count; });
}

Counts counts() {
    std::lock_guard lock(state().mutex);
    return state().counts;
}

} // namespace fakesound
