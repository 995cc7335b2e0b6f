/*
 * Turns the system clock's current tick count into the source's seed.
 */
#include "app/SeededSource.h"

#include <chrono>
#include <cstdint>

UniformSource clockSeededSource() {
    return seededUniformSource(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}
