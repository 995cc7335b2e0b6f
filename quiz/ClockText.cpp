#include "quiz/ClockText.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace {
constexpr int secondsPerDay = 24 * 60 * 60;
}

ClockParts splitSeconds(int n) {
    const int q = n / 60;
    return ClockParts{q / 60, q % 60, n % 60};
}

std::string clockText(int n) {
    // A time of day never runs backwards: a negative count shows as the time that much before
    // midnight, so every count has a proper four-character text.
    if (n < 0) {
        n = n % secondsPerDay + secondsPerDay;
    }
    const ClockParts parts = splitSeconds(n);
    std::array<char, 32> full{};
    const int length = std::snprintf(full.data(), full.size(), "%d:%02d:%02d", parts.hours,
                                     parts.minutes, parts.seconds);
    return std::string(full.data() + length - 4, 4);
}

int roundSeconds(float x) {
    return static_cast<int>(std::nearbyint(x));
}
