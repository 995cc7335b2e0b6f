#include "quiz/SignedText.h"

#include <array>
#include <charconv>
#include <cmath>

std::string signedText(double x) {
    std::array<char, 32> digits{};
    const double magnitude = std::fabs(x);
    const auto result =
        magnitude == std::floor(magnitude) && magnitude < 1e15
            ? std::to_chars(digits.data(), digits.data() + digits.size(),
                            static_cast<long long>(magnitude))
            : std::to_chars(digits.data(), digits.data() + digits.size(), magnitude);
    return (x < 0 ? "-" : " ") + std::string(digits.data(), result.ptr);
}
