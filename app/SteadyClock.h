/*
 * Gives the game a monotonic time, which a change of the system's date or time does not move.
 */
#pragma once

#include "quiz/GameClock.h"

#include <chrono>

class SteadyClock : public GameClock {
public:
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    /* Only the low 32 bits are kept, so the count wraps about every 49.7 days. */
    std::uint32_t tickMs() override {
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    }
};
