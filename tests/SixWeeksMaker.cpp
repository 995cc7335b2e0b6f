// Writes six weeks of one child's play, 2026-11-08 to 2026-12-19 in Japan, to the history in
// FOLDER, the way the game appends it: every question with its two numbers, asked by the game's
// own generator from a fixed seed. The child moves up through the ranges, gets quicker, and, as
// children do, is slower and misses more when the numbers are close or their later digits point
// the other way. The same file every run. Usage: six_weeks_maker FOLDER

#include "quiz/QuestionGenerator.h"
#include "records/Comparisons.h"
#include "records/GameHistory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int Days = 42;
// 2026-11-08 00:00 in Japan.
constexpr std::time_t FirstMidnight = 1794063600;

struct Child {
    UniformSource chance = seededUniformSource(1108);

    // The range of a day's games: a week or two in each, a try of the next one on the way.
    RangeMode rangeOn(int day) {
        const double roll = chance();
        if (day < 10) {
            return roll < 0.85 ? RangeMode::UpTo20 : RangeMode::UpTo100;
        }
        if (day < 24) {
            return roll < 0.2   ? RangeMode::UpTo20
                   : roll < 0.9 ? RangeMode::UpTo100
                                : RangeMode::ThreeDigits;
        }
        if (day < 36) {
            return roll < 0.3   ? RangeMode::UpTo100
                   : roll < 0.9 ? RangeMode::ThreeDigits
                                : RangeMode::FourDigits;
        }
        return roll < 0.5 ? RangeMode::ThreeDigits : RangeMode::FourDigits;
    }

    QuestionResult answer(RangeMode range, const Question& numbers, int day) {
        const int difference = std::abs(numbers.left - numbers.right);
        const double closeness = 1.0 - static_cast<double>(comparisons::bandOf(range, difference)) /
                                           static_cast<double>(comparisons::BandCount - 1);
        const bool misleading = comparisons::laterDigits(numbers.left, numbers.right) ==
                                    comparisons::LaterDigits::Mislead &&
                                comparisons::hasLaterDigits(range);
        const double practice = std::min(1.0, day / 41.0);
        double missChance = 0.02 + 0.16 * closeness + (misleading ? 0.14 : 0) - 0.06 * practice;
        double seconds = 1.2 + 0.5 * static_cast<double>(static_cast<int>(range)) +
                         1.4 * closeness + (misleading ? 0.8 : 0) - 0.5 * practice +
                         1.5 * chance() * chance();
        missChance = std::max(0.01, missChance);
        QuestionResult result{range, QuestionResult::Outcome::Right, seconds, numbers};
        const double roll = chance();
        if (roll < 0.015 + 0.02 * closeness) {
            result.outcome = QuestionResult::Outcome::Timeout;
            result.seconds = 10.001 + 0.01 * chance();
        } else if (roll < missChance) {
            result.outcome = QuestionResult::Outcome::Wrong;
        }
        return result;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    setenv("TZ", "JST-9", 1);
    tzset();
    Child child;
    QuestionGenerator generator(seededUniformSource(42));
    std::time_t now = FirstMidnight;
    GameHistory history([&now] { return now; });
    for (int day = 0; day < Days; ++day) {
        // Some days go by without a game, most of them at the start.
        if (child.chance() < (day < 14 ? 0.3 : 0.15)) {
            continue;
        }
        const int games = 2 + static_cast<int>(child.chance() * 4);
        // After school: from 16:00, a few minutes between games.
        now = FirstMidnight + static_cast<std::time_t>(day) * 86400 + 16 * 3600 +
              static_cast<std::time_t>(child.chance() * 3 * 3600);
        RangeMode range = child.rangeOn(day);
        for (int g = 0; g < games; ++g) {
            GameSummary game;
            // Now and then the range is changed while a game runs.
            const bool changes = child.chance() < 0.06;
            for (int q = 0; q < 10; ++q) {
                if (changes && q == 5) {
                    range = child.rangeOn(day);
                }
                const QuestionResult result = child.answer(range, generator.generate(range), day);
                game.questions.push_back(result);
                game.seconds += result.seconds + 1;
            }
            const int right = game.count(QuestionResult::Outcome::Right);
            game.score = right * 10;
            game.perfect = right == 10;
            now += static_cast<std::time_t>(std::lround(game.seconds)) + 60 +
                   static_cast<std::time_t>(child.chance() * 300);
            if (history.append(argv[1], game)) {
                return 1;
            }
        }
    }
    return 0;
}
