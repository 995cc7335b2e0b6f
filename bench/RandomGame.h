#pragma once

#include "quiz/GameSummary.h"
#include "quiz/QuestionGenerator.h"

#include <random>

// A game of ten questions of one range as a child plays it: mostly right, now and then wrong or
// too slow, each answer within 1 to 5 seconds, the numbers asked as the game makes them.
inline GameSummary randomGame(std::mt19937& random) {
    QuestionGenerator numbers(
        [&random] { return std::uniform_real_distribution<double>(0.0, 1.0)(random); });
    GameSummary game;
    const RangeMode range = AllRanges[random() % AllRanges.size()];
    for (int q = 0; q < 10; ++q) {
        const unsigned roll = random() % 20;
        const auto outcome = roll == 0  ? QuestionResult::Outcome::Timeout
                             : roll < 3 ? QuestionResult::Outcome::Wrong
                                        : QuestionResult::Outcome::Right;
        const double seconds = outcome == QuestionResult::Outcome::Timeout
                                   ? 10.001
                                   : 1.0 + static_cast<double>(random() % 400) / 100;
        game.questions.push_back({range, outcome, seconds, numbers.generate(range)});
        game.seconds += seconds + 1;
    }
    const int right = game.count(QuestionResult::Outcome::Right);
    game.score = right * 10;
    game.perfect = right == 10;
    return game;
}
