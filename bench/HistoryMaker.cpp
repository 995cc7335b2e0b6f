// Appends N games over DAYS days to the history in FOLDER, the way the game does, for the parent's
// view to open. Usage: history_maker FOLDER N DAYS

#include "RandomGame.h"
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
        if (history.append(argv[1], randomGame(random))) {
            return 1;
        }
    }
    return 0;
}
