/*
 * Turns a double into text with a sign or a space in front. Whole values below 1e15 take the short
 * way through integer formatting; the others get the fewest digits that read back as the same
 * value. Fixed and scientific lengths are reckoned from the digit count and exponent first, and
 * only the chosen form is built.
 */
#include "quiz/SignedText.h"

#include "quiz/ExactDecimal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The shortest digits in fixed or in scientific notation, whichever is shorter and fixed when
// both are as long: what the C++ library's shortest to_chars writes.
std::string shortestText(double magnitude) {
    if (std::isnan(magnitude)) {
        return "nan";
    }
    if (std::isinf(magnitude)) {
        return "inf";
    }
    const Decimal shortest = shortestDecimal(magnitude);
    const int length = static_cast<int>(shortest.digits.size());
    const int exponent = shortest.exponent;
    const int scientificExponent = exponent + length - 1;
    const int magnitudeDigits = std::abs(scientificExponent) < 100 ? 2 : 3;
    // 0.05 is "5" with exponent -2: fixed takes 4 characters, "5e-02" takes 5, so fixed wins.
    // 0.0001 takes 6 against 5 and becomes "1e-04".
    const int fixedLength = exponent >= 0        ? length + exponent
                            : -exponent < length ? length + 1
                                                 : 2 - exponent;
    const int scientificLength = length + (length > 1 ? 1 : 0) + 2 + magnitudeDigits;
    if (fixedLength <= scientificLength) {
        if (exponent >= 0) {
            // A whole number is written with all its own digits, not the shortest and zeros.
            std::uint64_t mantissa = 0;
            int power = 0;
            binaryParts(magnitude, mantissa, power);
            const Decimal exact = exactDecimal(mantissa, power);
            // A negative exponent counts zeros behind the point, which are cut: 1000000000000001
            // is a mantissa times 2^-3, so three go.
            return exact.digits.substr(0, exact.digits.size() + std::min(exact.exponent, 0));
        }
        if (-exponent < length) {
            std::string text = shortest.digits;
            return text.insert(static_cast<std::size_t>(length + exponent), 1, '.');
        }
        return "0." + std::string(static_cast<std::size_t>(-exponent - length), '0') +
               shortest.digits;
    }
    std::string text = shortest.digits.substr(0, 1);
    if (length > 1) {
        text += '.' + shortest.digits.substr(1);
    }
    const std::string digits = std::to_string(std::abs(scientificExponent));
    return text + (scientificExponent < 0 ? "e-" : "e+") +
           std::string(static_cast<std::size_t>(magnitudeDigits) - digits.size(), '0') + digits;
}

} // namespace

std::string signedText(double x) {
    const double magnitude = std::fabs(x);
    const std::string sign = x < 0 ? "-" : " ";
    // The bound keeps the cast within long long and sends infinity, which equals its own floor, to
    // shortestText.
    if (magnitude == std::floor(magnitude) && magnitude < 1e15) {
        return sign + std::to_string(static_cast<long long>(magnitude));
    }
    return sign + shortestText(magnitude);
}
