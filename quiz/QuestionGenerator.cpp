/*
 * Turns uniform random reals into pairs of unequal numbers to compare, and numbers into full-width
 * digit text. generate hands over to the method of the chosen range, which in the larger ranges
 * first draws one of ten patterns, so that close pairs and shared leading digits come up at set
 * rates. All draws go through uniform to the one source, so their order decides which questions a
 * seed yields.
 */
#include "quiz/QuestionGenerator.h"

#include <cmath>
#include <random>
#include <utility>

// The shift keeps the top 53 bits, as many as a double holds exactly, so the largest result is 1 -
// 2^-53 and uniform(n) never reaches n.
UniformSource seededUniformSource(std::uint64_t seed) {
    return [engine = std::mt19937_64(seed)]() mutable {
        return static_cast<double>(engine() >> 11) * 0x1.0p-53;
    };
}

QuestionGenerator::QuestionGenerator(UniformSource source) : source_(std::move(source)) {}

int QuestionGenerator::uniform(int n) {
    return static_cast<int>(std::floor(source_() * n));
}

// Needs a draw with at least two possible values, or the loop would not end. Redrawing leaves the
// remaining values equally likely.
int QuestionGenerator::distinctFrom(int first, const std::function<int()>& draw) {
    int second = draw();
    while (second == first) {
        second = draw();
    }
    return second;
}

Question QuestionGenerator::generate(RangeMode mode) {
    Question q;
    switch (mode) {
    case RangeMode::UpTo20:
        q = upTo20();
        break;
    case RangeMode::UpTo100:
        q = upTo100();
        break;
    case RangeMode::ThreeDigits:
        q = threeDigits();
        break;
    case RangeMode::FourDigits:
        q = fourDigits();
        break;
    }
    // No pattern yields equal numbers, so 0 can only mean that the left one is larger.
    q.largerIndex = q.left < q.right ? 1 : 0;
    return q;
}

Question QuestionGenerator::upTo20() {
    const auto draw = [this] { return uniform(21); };
    const int left = draw();
    return {left, distinctFrom(left, draw)};
}

Question QuestionGenerator::upTo100() {
    const int pattern = uniform(10);
    switch (pattern) {
    case 0: {
        const auto draw = [this] { return 10 + uniform(91); };
        const int left = draw();
        return {left, distinctFrom(left, draw)};
    }
    case 1:
    case 2: {
        // 10 to 90, so that the right number stays within 100.
        const int left = 10 + uniform(81);
        return {left, left + 10};
    }
    case 3:
    case 4: {
        const int left = 20 + uniform(81);
        return {left, left - 10};
    }
    case 5:
    case 6:
    case 7: {
        const int lead = 1 + uniform(9);
        // The last digit runs from 1 to 9: a lead of 4 gives 41 to 49, never 40.
        const auto draw = [this, lead] { return 10 * lead + 1 + uniform(9); };
        const int left = draw();
        return {left, distinctFrom(left, draw)};
    }
    case 8: {
        // A round ten and the number just below it, from 20 and 19 up to 100 and 99.
        const int left = 10 * (2 + uniform(9));
        return {left, left - 1};
    }
    default: {
        const int right = 10 * (2 + uniform(9));
        return {right - 1, right};
    }
    }
}

Question QuestionGenerator::unrelated(int scale) {
    const auto draw = [this, scale] { return scale + uniform(9 * scale); };
    const int left = draw();
    return {left, distinctFrom(left, draw)};
}

Question QuestionGenerator::apart(int scale, bool rightLarger) {
    // Stops one step short of the top: with scale 100, first is at most 899 and its partner 999.
    const int first = scale + uniform(8 * scale);
    return rightLarger ? Question{first, first + scale} : Question{first + scale, first};
}

Question QuestionGenerator::sameLead(int leadBase, int unit) {
    const int lead = leadBase + uniform(9 * leadBase);
    const auto draw = [this, lead, unit] { return unit * lead + uniform(unit); };
    const int left = draw();
    return {left, distinctFrom(left, draw)};
}

Question QuestionGenerator::threeDigits() {
    const int pattern = uniform(10);
    if (pattern <= 1) {
        return unrelated(100);
    }
    if (pattern <= 3) {
        return apart(100, pattern == 2);
    }
    // Three in ten share the hundreds digit only, three in ten the first two digits, such as 470
    // to 479 for a lead of 47.
    return pattern <= 6 ? sameLead(1, 100) : sameLead(10, 10);
}

Question QuestionGenerator::fourDigits() {
    const int pattern = uniform(10);
    if (pattern <= 1) {
        return unrelated(1000);
    }
    if (pattern <= 3) {
        return apart(1000, pattern == 2);
    }
    if (pattern <= 5) {
        return sameLead(1, 1000);
    }
    return pattern <= 7 ? sameLead(10, 100) : sameLead(100, 10);
}

std::string numberText(int v) {
    std::string text = v < 10 ? "\u3000" : "";
    for (const char digit : std::to_string(v)) {
        // U+FF10 + d is EF BC 90+d in UTF-8.
        text += "\xEF\xBC";
        text += static_cast<char>(0x90 + (digit - '0'));
    }
    return text;
}
