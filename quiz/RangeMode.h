#pragma once

#include <array>
#include <cstddef>

enum class RangeMode { UpTo20, UpTo100, ThreeDigits, FourDigits };

// Every range, in the order of the options that choose them.
inline constexpr std::array<RangeMode, 4> AllRanges = {
    RangeMode::UpTo20, RangeMode::UpTo100, RangeMode::ThreeDigits, RangeMode::FourDigits};

// Where `range` stands in `AllRanges`.
constexpr std::size_t rangeIndex(RangeMode range) {
    switch (range) {
    case RangeMode::UpTo20:
        return 0;
    case RangeMode::UpTo100:
        return 1;
    case RangeMode::ThreeDigits:
        return 2;
    case RangeMode::FourDigits:
        return 3;
    }
    return 0;
}
