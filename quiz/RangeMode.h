#pragma once

#include <array>

enum class RangeMode { UpTo20, UpTo100, ThreeDigits, FourDigits };

// Every range, in the order of the options that choose them.
inline constexpr std::array<RangeMode, 4> AllRanges = {
    RangeMode::UpTo20, RangeMode::UpTo100, RangeMode::ThreeDigits, RangeMode::FourDigits};
