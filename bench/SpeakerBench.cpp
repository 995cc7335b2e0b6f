// How long playCue takes to return, for a cue that plays and for one that is dropped because
// another still sounds. Run through bench/run with ALSA's null device and no sound server.

#include "sound/Speaker.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

Speaker& speaker() {
    static Speaker* instance = [] {
        auto* s = new Speaker;
        s->open();
        s->waitUntilSettled();
        return s;
    }();
    return *instance;
}

void playCueDropped(benchmark::State& state) {
    Speaker& s = speaker();
    s.stopSound();
    s.playCue(SoundCue::PerfectCue);
    for (auto _ : state) {
        s.playCue(SoundCue::CorrectCue);
    }
    state.counters["sounding"] = s.sounding();
    s.stopSound();
}

void playCuePlayed(benchmark::State& state) {
    Speaker& s = speaker();
    for (auto _ : state) {
        state.PauseTiming();
        s.stopSound();
        while (s.sounding()) {
        }
        state.ResumeTiming();
        s.playCue(SoundCue::CorrectCue);
    }
    state.counters["sounding"] = s.sounding();
    s.stopSound();
}

} // namespace

BENCHMARK(playCueDropped);
BENCHMARK(playCuePlayed);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!speaker().audioAvailable()) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
