#pragma once

// One single-shot timer of the host. A new request replaces the pending one; when it fires, the
// host calls GameFlow::wake(). It may fire a little early or late: the game checks again.
class WakeTimer {
public:
    virtual ~WakeTimer() = default;

    virtual void wakeAfter(int ms) = 0;
};
