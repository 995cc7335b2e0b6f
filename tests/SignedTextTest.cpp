#include "quiz/SignedText.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

// The text as the C++ library's shortest to_chars gives it, behind the sign's place.
std::string libraryText(double x) {
    std::array<char, 400> digits{};
    const double magnitude = std::fabs(x);
    const auto result =
        magnitude == std::floor(magnitude) && magnitude < 1e15
            ? std::to_chars(digits.data(), digits.data() + digits.size(),
                            static_cast<long long>(magnitude))
            : std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
    return (x < 0 ? "-" : " ") + std::string(digits.data(), result.ptr);
}

} // namespace

TEST(SignedTextTest, WholeNumbersHaveNoFraction) {
    EXPECT_EQ(signedText(1), " 1");
    EXPECT_EQ(signedText(70), " 70");
    EXPECT_EQ(signedText(0), " 0");
    EXPECT_EQ(signedText(-3), "-3");
}

// Any other value has the fewest digits that read back as it, in fixed or scientific notation,
// whichever is shorter, byte for byte as the library writes them.
TEST(SignedTextTest, OtherValuesAreWrittenAsTheLibraryWritesThem) {
    const double cases[] = {
        100.0 / 3, 200.0 / 3, -100.0 / 7, 0.1, 0.3, 2.5, 1e-3, 1.5e-3, 1e-4, 1.25e-5, 1.234e-7,
        1e15, 123456e10, 9007199254740993.0, std::ldexp(1.0, 60), std::ldexp(1.0, 70), 1e21, 1e22,
        1e23,
        // Odd neighbours of a tie between doubles that is a short decimal.
        0x1.52d02c7e14af7p+75, 0x1.017f7df96be17p+73, 5e-324, 2.2250738585072014e-308,
        2.2250738585072009e-308, std::ldexp(1.0, -1022), std::numeric_limits<double>::max(), 9.5e-5,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()};
    for (const double value : cases) {
        EXPECT_EQ(signedText(value), libraryText(value)) << value;
    }

    // Doubles of every exponent by their bits, powers of two (whose step below is narrower),
    // and short decimals, which decide between fixed and scientific by a digit.
    std::mt19937_64 random(29);
    for (int i = 0; i < 4000; ++i) {
        const double value = std::bit_cast<double>(random());
        ASSERT_EQ(signedText(value), libraryText(value)) << std::bit_cast<std::uint64_t>(value);
    }
    for (int power = -1074; power <= 1023; ++power) {
        const double value = std::ldexp(1.0, power);
        ASSERT_EQ(signedText(value), libraryText(value)) << power;
    }
    for (int i = 0; i < 30000; ++i) {
        const double digits = static_cast<double>(random() % 100000 + 1);
        const double value = digits * std::pow(10.0, static_cast<int>(random() % 60) - 30);
        ASSERT_EQ(signedText(value), libraryText(value)) << value;
    }
}
