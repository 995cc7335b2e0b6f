#pragma once

#include "quiz/GameSummary.h"

#include <random>

// A game of ten questions of one range as a child plays it: mostly right, now and then wrong or
// too slow, each answer within 1 to 5 seconds.
inline GameSummary randomGame(std::mt19937& random) {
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
        game.questions.push_back({range, outcome, seconds});
        game.seconds += seconds + 1;
    }
    const int right = game.count(QuestionResult::Outcome::Right);
    game.score = right * 10;
    game.perfect = right == 10;
    return game;
}
