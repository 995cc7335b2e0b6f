#include "fakes/HistoryGames.h"
#include "records/HistoryLine.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

// A game's seconds read back from its line are the very double a decimal parse of the written
// text gives, across the whole day a line may hold: the parent's view adds them up and compares.
TEST(HistorySecondsTest, ReadSecondsAreTheNearestDoubleOfTheirText) {
    HistoryEntry entry{"2026-12-25T14:00:00+09:00", historygames::game(RangeMode::UpTo20, 10)};
    int checked = 0;
    for (long long hundredths = 3000; hundredths < 8640000; hundredths += 97) {
        const std::string text = std::to_string(hundredths / 100) + "." +
                                 std::to_string(hundredths % 100 / 10) +
                                 std::to_string(hundredths % 10);
        const double expected = std::strtod(text.c_str(), nullptr);
        entry.game.seconds = expected;
        const std::string line = historyline::format(entry);
        ASSERT_NE(line.find("\t" + text + "\t"), std::string::npos) << line;
        const auto back = historyline::parse(line);
        ASSERT_TRUE(back) << line;
        ASSERT_EQ(back->game.seconds, expected) << text;
        ++checked;
    }
    EXPECT_GT(checked, 80000);
}

namespace {

std::string libraryText(double value) {
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                      value < 0 ? 0.0 : value, std::chars_format::fixed, 2);
    return {buffer.data(), result.ptr};
}

} // namespace

// The seconds are written byte for byte as the C++ library's two-decimal fixed to_chars writes
// them, which the lines already kept hold: exact value, ties to even, carries into the whole part.
TEST(HistorySecondsTest, SecondsAreWrittenAsTheLibraryWritesThem) {
    const double cases[] = {0.0,
                            -0.0,
                            -1.5,
                            -std::numeric_limits<double>::infinity(),
                            0.004,
                            0.005,
                            0.125,
                            0.375,
                            0.625,
                            0.875,
                            2.5,
                            0.995,
                            9.995,
                            99.995,
                            9.999,
                            999.9999,
                            1.005,
                            86399.995,
                            std::nextafter(0.125, 1.0),
                            std::nextafter(0.375, 0.0),
                            std::ldexp(1.0, 52) + 0.5,
                            std::ldexp(1.0, 53),
                            1e22,
                            1e23,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            -std::numeric_limits<double>::quiet_NaN()};
    for (const double value : cases) {
        EXPECT_EQ(historyline::secondsText(value), libraryText(value)) << value;
    }

    // Every exponent, by random bit patterns, and the neighbourhood of every kind of tie: the odd
    // eighths, the only exact ties of two decimals, and halves of a hundredth a few steps away.
    std::mt19937_64 random(29);
    for (int i = 0; i < 40000; ++i) {
        const double value = std::bit_cast<double>(random());
        ASSERT_EQ(historyline::secondsText(value), libraryText(value))
            << std::bit_cast<std::uint64_t>(value);
    }
    for (int i = 0; i < 200000; ++i) {
        const int bits = static_cast<int>(random() % 50);
        const double whole = static_cast<double>(random() & ((std::uint64_t{1} << bits) - 1));
        double value = i % 2 == 0 ? whole + static_cast<double>(random() % 4 * 2 + 1) / 8
                                  : whole + (static_cast<double>(random() % 100) + 0.5) / 100;
        for (int step = static_cast<int>(random() % 5) - 2; step != 0; step += step < 0 ? 1 : -1) {
            value = std::nextafter(value, step < 0 ? 0.0 : 1e300);
        }
        ASSERT_EQ(historyline::secondsText(value), libraryText(value)) << value;
    }
}
