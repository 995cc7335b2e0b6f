#pragma once

// Wakes a thread that polls a descriptor: an eventfd where the kernel gives one, a pipe where it
// does not. Signalling never blocks and is safe from any thread, the mixer's own included.
class Wakeup {
public:
    enum class Kind { EventFd, Pipe };

    // The first kind the kernel gives, eventfd before a pipe; neither when both are refused.
    Wakeup();
    explicit Wakeup(Kind kind);
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    // Whether there is a descriptor to poll.
    bool valid() const { return read_ >= 0; }
    // Readable from the first signal until drain().
    int descriptor() const { return read_; }
    void signal() const;
    void drain() const;

private:
    bool open(Kind kind);

    int read_ = -1;
    int write_ = -1;
};
