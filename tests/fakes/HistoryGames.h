#pragma once

#include "quiz/GameSummary.h"

#include <optional>
#include <vector>

// Games as the game flow reports them, for tests of the history.
namespace historygames {

// Ten questions of one range: `right` right answers first, then wrong ones, then `timeouts`
// timeouts at the end; each right or wrong answer takes `answerSeconds`. Their numbers are not
// kept, as in a line written before the history held them.
inline GameSummary game(RangeMode range, int right, int timeouts = 0, double answerSeconds = 2.0) {
    GameSummary game;
    double total = 0;
    for (int i = 0; i < 10; ++i) {
        const auto outcome = i < right            ? QuestionResult::Outcome::Right
                             : i >= 10 - timeouts ? QuestionResult::Outcome::Timeout
                                                  : QuestionResult::Outcome::Wrong;
        const double seconds = outcome == QuestionResult::Outcome::Timeout ? 10.001 : answerSeconds;
        game.questions.push_back({range, outcome, seconds, std::nullopt});
        total += seconds + 1;
    }
    game.score = right * 10;
    game.perfect = right == 10;
    game.seconds = total;
    return game;
}

} // namespace historygames
