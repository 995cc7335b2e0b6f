#pragma once

#include "quiz/Question.h"
#include "quiz/RangeMode.h"

#include <cstdint>
#include <functional>
#include <string>

// Uniform reals with 0 <= r < 1.
using UniformSource = std::function<double()>;

// The program's source: a 64-bit Mersenne Twister, 53 random bits a draw.
UniformSource seededUniformSource(std::uint64_t seed);

class QuestionGenerator {
public:
    explicit QuestionGenerator(UniformSource source);

    Question generate(RangeMode mode);

    // floor(r * n) of a fresh draw: 0 to n - 1.
    int uniform(int n);

private:
    // Draws the second number again until it differs from the first.
    int distinctFrom(int first, const std::function<int()>& draw);
    Question upTo20();
    Question upTo100();
    Question threeDigits();
    Question fourDigits();
    // The patterns of the three- and four-digit ranges; `scale` is 100 or 1000.
    Question unrelated(int scale);
    Question apart(int scale, bool rightLarger);
    // A shared lead of leadBase to 10 * leadBase - 1, followed by a part below `unit`.
    Question sameLead(int leadBase, int unit);

    UniformSource source_;
};

// Full-width digits; a number below 10 gets an ideographic space in front.
std::string numberText(int v);
