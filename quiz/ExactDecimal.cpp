#include "quiz/ExactDecimal.h"

#include <bit>
#include <vector>

namespace {

// whole × factor^power, with factor 2 or 5, in decimal: reckoned on limbs of nine digits, least
// significant first, since a double's digits run to hundreds.
std::string product(std::uint64_t whole, std::uint64_t factor, int power) {
    constexpr std::uint64_t limb = 1000000000;
    std::vector<std::uint64_t> limbs;
    for (; whole > 0; whole /= limb) {
        limbs.push_back(whole % limb);
    }
    while (power > 0) {
        // Thirteen factors at most: a limb's product and the carry before it stay within 64 bits.
        std::uint64_t step = 1;
        int taken = 0;
        for (; taken < power && taken < 13; ++taken) {
            step *= factor;
        }
        std::uint64_t carry = 0;
        for (std::uint64_t& part : limbs) {
            carry += part * step;
            part = carry % limb;
            carry /= limb;
        }
        for (; carry > 0; carry /= limb) {
            limbs.push_back(carry % limb);
        }
        power -= taken;
    }
    std::string digits = limbs.empty() ? "0" : std::to_string(limbs.back());
    for (std::size_t i = limbs.size(); i-- > 1;) {
        const std::string part = std::to_string(limbs[i - 1]);
        digits += std::string(9 - part.size(), '0') + part;
    }
    return digits;
}

// One more at the digit `at`, carried leftwards; false when it carries past the first digit.
bool increment(std::string& digits, std::size_t at) {
    for (std::size_t i = at + 1; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return true;
        }
        digits[i] = '0';
    }
    return false;
}

} // namespace

Decimal exactDecimal(std::uint64_t whole, int power) {
    // A negative power of two is as many tenths times a power of five.
    return power < 0 ? Decimal{product(whole, 5, -power), power}
                     : Decimal{product(whole, 2, power), 0};
}

void binaryParts(double value, std::uint64_t& mantissa, int& power) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>(bits >> 52 & 0x7ff);
    mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    // A subnormal has no hidden bit and the smallest normal's power.
    if (biased > 0) {
        mantissa |= std::uint64_t{1} << 52;
    }
    power = (biased > 0 ? biased : 1) - 1075;
}

Decimal shortestDecimal(double value) {
    std::uint64_t mantissa = 0;
    int power = 0;
    binaryParts(value, mantissa, power);
    if (mantissa == 0) {
        return Decimal{"0", 0};
    }
    // Whatever lies within half the step to either neighbouring double reads back as the value,
    // the bounds too when its mantissa is even (reading rounds a tie to the even one). The step
    // below a power of two is half the step above, unless the neighbour below is subnormal.
    const bool narrowBelow = mantissa == std::uint64_t{1} << 52 && power > -1074;
    const int shift = narrowBelow ? 2 : 1;
    const std::uint64_t middle = mantissa << shift;
    const std::string high = exactDecimal(middle + (narrowBelow ? 2 : 1), power - shift).digits;
    const auto padded = [&high](std::uint64_t whole, int at) {
        std::string digits = exactDecimal(whole, at).digits;
        return std::string(high.size() - digits.size(), '0') + digits;
    };
    const std::string low = padded(middle - 1, power - shift);
    const Decimal exact = exactDecimal(middle, power - shift);
    const std::string digits = padded(middle, power - shift);
    const bool bounds = (mantissa & 1) == 0;

    // The nearest below and above with ever more significant digits, until one reads back.
    std::string chosen;
    const std::size_t first = digits.find_first_not_of('0');
    for (std::size_t last = first; chosen.empty(); ++last) {
        std::string below = digits;
        below.replace(last + 1, std::string::npos, digits.size() - last - 1, '0');
        if (below == digits) {
            chosen = below;
            break;
        }
        std::string above = below;
        const bool belowReads = below > low || (bounds && below == low);
        const bool aboveReads =
            increment(above, last) && (above < high || (bounds && above == high));
        if (belowReads && aboveReads) {
            const std::string rest = digits.substr(last + 1);
            const std::string half = "5" + std::string(rest.size() - 1, '0');
            chosen = rest < half || (rest == half && (below[last] - '0') % 2 == 0) ? below : above;
        } else if (belowReads) {
            chosen = below;
        } else if (aboveReads) {
            chosen = above;
        }
    }
    const std::size_t lead = chosen.find_first_not_of('0');
    const std::size_t end = chosen.find_last_not_of('0') + 1;
    return Decimal{chosen.substr(lead, end - lead),
                   exact.exponent + static_cast<int>(chosen.size() - end)};
}
