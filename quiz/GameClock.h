#pragma once

#include <cstdint>

class GameClock {
public:
    virtual ~GameClock() = default;

    // Monotonic fractional seconds.
    virtual double now() = 0;
    // Millisecond tick counter; it may wrap, so only differences modulo 2^32 mean anything.
    virtual std::uint32_t tickMs() = 0;
};
