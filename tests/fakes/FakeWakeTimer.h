#pragma once

#include "FakeClock.h"
#include "quiz/WakeTimer.h"

#include <cstdint>
#include <optional>

// Remembers when the flow asked to be woken, in the fake clock's milliseconds.
class FakeWakeTimer : public WakeTimer {
public:
    explicit FakeWakeTimer(const FakeClock& clock) : clock_(clock) {}

    void wakeAfter(int ms) override { due = clock_.ms() + ms; }

    std::optional<std::int64_t> due;

private:
    const FakeClock& clock_;
};
