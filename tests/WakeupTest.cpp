#include "sound/Wakeup.h"

#include <gtest/gtest.h>

#include <poll.h>

namespace {

bool readable(const Wakeup& wakeup) {
    pollfd wait{wakeup.descriptor(), POLLIN, 0};
    return ::poll(&wait, 1, 0) == 1 && (wait.revents & POLLIN) != 0;
}

} // namespace

// The pipe stands in where the kernel refuses an eventfd; both must wake exactly like it.
TEST(Wakeup, EitherKindWakesUntilDrainedAndNeverBlocks) {
    const struct {
        const char* name;
        Wakeup::Kind kind;
    } kinds[] = {{"eventfd", Wakeup::Kind::EventFd}, {"pipe", Wakeup::Kind::Pipe}};
    for (const auto& k : kinds) {
        const Wakeup wakeup(k.kind);
        ASSERT_TRUE(wakeup.valid()) << k.name;
        EXPECT_FALSE(readable(wakeup)) << k.name << ": readable before any signal";
        wakeup.signal();
        EXPECT_TRUE(readable(wakeup)) << k.name;
        wakeup.drain();
        EXPECT_FALSE(readable(wakeup)) << k.name << ": still readable after drain";
        // More signals than a pipe holds: the surplus is dropped, never waited for.
        for (int i = 0; i < 20000; ++i) {
            wakeup.signal();
        }
        EXPECT_TRUE(readable(wakeup)) << k.name;
        wakeup.drain();
        EXPECT_FALSE(readable(wakeup)) << k.name << ": a full pipe not drained";
    }
}
