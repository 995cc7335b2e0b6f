// Plays the wrong-answer cue N times through the speaker, each after the sink has had time to
// suspend, as an unanswered game does; prints its own CPU time (all threads) just before the
// first cue and just after the last, so bench/cue_cost.py can set them beside the sound
// server's. Run in the build folder, where oto/ is.
// Usage: cue_player N GAP_MS

#include "sound/Speaker.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

long long cpuNs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: cue_player N GAP_MS\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const auto gap = std::chrono::milliseconds(std::atoi(argv[2]));
    Speaker speaker;
    speaker.open();
    speaker.waitUntilSettled();
    if (!speaker.audioAvailable()) {
        std::fprintf(stderr, "no audio\n");
        return 1;
    }
    std::this_thread::sleep_for(gap);
    std::printf("begin %lld\n", cpuNs());
    std::fflush(stdout);
    for (int i = 0; i < count; ++i) {
        speaker.playCue(SoundCue::WrongCue);
        while (speaker.sounding()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(gap);
    }
    std::printf("end %lld\n", cpuNs());
    std::fflush(stdout);
    return 0;
}
