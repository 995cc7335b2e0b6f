#include "sound/Wakeup.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cstdint>

Wakeup::Wakeup() {
    if (!open(Kind::EventFd)) {
        open(Kind::Pipe);
    }
}

Wakeup::Wakeup(Kind kind) {
    open(kind);
}

bool Wakeup::open(Kind kind) {
    if (kind == Kind::EventFd) {
        read_ = write_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        return read_ >= 0;
    }
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
        return false;
    }
    read_ = ends[0];
    write_ = ends[1];
    return true;
}

Wakeup::~Wakeup() {
    if (write_ >= 0 && write_ != read_) {
        ::close(write_);
    }
    if (read_ >= 0) {
        ::close(read_);
    }
}

void Wakeup::signal() const {
    if (write_ < 0) {
        return;
    }
    // An eventfd takes eight bytes, a pipe any; both are non-blocking, and a full pipe is already
    // readable, so a refused write loses no wake-up.
    const std::uint64_t one = 1;
    static_cast<void>(::write(write_, &one, sizeof one));
}

void Wakeup::drain() const {
    std::array<char, 64> sink{};
    while (read_ >= 0 && ::read(read_, sink.data(), sink.size()) > 0) {
        if (read_ == write_) {
            // An eventfd gives its whole count in one read.
            return;
        }
    }
}
