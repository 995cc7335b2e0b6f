#pragma once

#include "quiz/GameClock.h"

#include <cstdint>

// Time moves only when a test moves it. The tick counter starts just below its wrap so that
// every game crosses it.
class FakeClock : public GameClock {
public:
    double now() override { return static_cast<double>(ms_) / 1000.0; }
    std::uint32_t tickMs() override { return tickBase + static_cast<std::uint32_t>(ms_); }

    void setMs(std::int64_t ms) { ms_ = ms; }
    std::int64_t ms() const { return ms_; }

    static constexpr std::uint32_t tickBase = 0xFFFFF000u;

private:
    std::int64_t ms_ = 5000;
};
