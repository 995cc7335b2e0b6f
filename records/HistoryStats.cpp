/*
 * Condenses history entries into figures per day and per range, each function in one pass over the
 * entries and with no state kept between calls. Results by range are arrays of four whose slots
 * follow the order of `Ranges`. Days are the numbers that the entries compute from their own local
 * date.
 */
#include "records/HistoryStats.h"

#include <map>

namespace historystats {

namespace {

// Must agree with the order of `Ranges`, since `perRange` labels slot i with `Ranges[i]`.
std::size_t indexOf(RangeMode range) {
    switch (range) {
    case RangeMode::UpTo20:
        return 0;
    case RangeMode::UpTo100:
        return 1;
    case RangeMode::ThreeDigits:
        return 2;
    case RangeMode::FourDigits:
        return 3;
    }
    return 0;
}

} // namespace

std::array<std::vector<DayBest>, 4> bestPerDay(const std::vector<HistoryEntry>& entries) {
    // A map keeps its days sorted, so the lists below come out in order of day.
    std::array<std::map<int, double>, 4> best;
    for (const HistoryEntry& entry : entries) {
        const auto range = entry.onlyRange();
        if (!entry.game.perfect || !range) {
            continue;
        }
        auto& days = best[indexOf(*range)];
        // `emplace` leaves a day already there untouched and points to it: after 41.20, a game of
        // 38.50 on the same day replaces the time.
        const auto [at, added] = days.emplace(entry.day(), entry.game.seconds);
        if (!added && entry.game.seconds < at->second) {
            at->second = entry.game.seconds;
        }
    }
    std::array<std::vector<DayBest>, 4> lines;
    for (std::size_t i = 0; i < best.size(); ++i) {
        for (const auto& [day, seconds] : best[i]) {
            lines[i].push_back({day, seconds});
        }
    }
    return lines;
}

std::vector<DayCount> countsPerDay(const std::vector<HistoryEntry>& entries, int first, int last) {
    std::vector<DayCount> days;
    for (int day = first; day <= last; ++day) {
        days.push_back({day, 0, 0});
    }
    for (const HistoryEntry& entry : entries) {
        const int day = entry.day();
        // Keeps the index below within `days`: with `first` at 100, day 103 is slot 3.
        if (day < first || day > last) {
            continue;
        }
        DayCount& count = days[static_cast<std::size_t>(day - first)];
        ++count.games;
        count.rightAnswers += entry.game.count(QuestionResult::Outcome::Right);
    }
    return days;
}

std::array<RangeStats, 4> perRange(const std::vector<HistoryEntry>& entries) {
    std::array<RangeStats, 4> stats;
    for (std::size_t i = 0; i < stats.size(); ++i) {
        stats[i].range = Ranges[i];
    }
    for (const HistoryEntry& entry : entries) {
        // Marks each range once per game, so ten questions in one range add one game, and a mixed
        // game counts in each range it touched.
        std::array<bool, 4> played{};
        for (const QuestionResult& question : entry.game.questions) {
            const std::size_t i = indexOf(question.range);
            RangeStats& range = stats[i];
            played[i] = true;
            ++range.questions;
            switch (question.outcome) {
            case QuestionResult::Outcome::Right:
                ++range.right;
                range.rightSeconds += question.seconds;
                break;
            case QuestionResult::Outcome::Wrong:
                break;
            case QuestionResult::Outcome::Timeout:
                ++range.timeouts;
                break;
            }
        }
        for (std::size_t i = 0; i < played.size(); ++i) {
            stats[i].games += played[i] ? 1 : 0;
        }
    }
    return stats;
}

std::vector<HistoryEntry> lastGames(const std::vector<HistoryEntry>& entries, int count) {
    std::vector<HistoryEntry> last;
    // Walks from the back, so the entries must come oldest first; a `count` of zero or less gives
    // none.
    for (auto at = entries.rbegin(); at != entries.rend() && static_cast<int>(last.size()) < count;
         ++at) {
        last.push_back(*at);
    }
    return last;
}

} // namespace historystats
