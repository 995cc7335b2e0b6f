// Appends N games over DAYS days to the history in FOLDER, the way the game does, for the parent's
// view to open. Usage: history_maker FOLDER N DAYS

#include "records/GameHistory.h"

#include <cstdlib>
#include <random>

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    const int games = std::atoi(argv[2]);
    const int days = std::atoi(argv[3]);
    // 2026-12-25 00:00 UTC, the last game on the day before.
    const std::time_t end = 1798156800;
    int index = 0;
    GameHistory history([&] {
        return end - static_cast<std::time_t>(days) * 86400 +
               static_cast<std::time_t>(index) * days * 86400 / games;
    });
    std::mt19937 random(24);
    for (; index < games; ++index) {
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
        if (history.append(argv[1], game)) {
            return 1;
        }
    }
    return 0;
}
