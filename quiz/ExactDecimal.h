#pragma once

#include <cstdint>
#include <string>

// A double's value in decimal without the C++ library's floating-point formatting, whose tables
// would be most of the browser's core: every double is a whole number times a power of two, so
// its decimal digits are reckoned exactly on a string of digits.
struct Decimal {
    // The digits, most significant first, and the power of ten of the last: 1.25 is "125", -2.
    std::string digits;
    int exponent = 0;
};

// whole × 2^power, exactly.
Decimal exactDecimal(std::uint64_t whole, int power);

// A finite double, negative or not, as mantissa × 2^power with a mantissa below 2^53.
void binaryParts(double value, std::uint64_t& mantissa, int& power);

// The fewest digits that read back as `value` (finite, not negative), the nearest such on a
// choice, the digits the C++ library's shortest to_chars writes.
Decimal shortestDecimal(double value);
