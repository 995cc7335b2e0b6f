#pragma once

#include "records/HistoryLine.h"

#include <array>
#include <vector>

// What the parent's view draws, computed from the history alone.
namespace historystats {

constexpr std::array<RangeMode, 4> Ranges = {RangeMode::UpTo20, RangeMode::UpTo100,
                                             RangeMode::ThreeDigits, RangeMode::FourDigits};

// The best time of a perfect game on one day in one range. A game whose range changed on the way
// has no range to count for.
struct DayBest {
    int day = 0;
    double seconds = 0;
    bool operator==(const DayBest&) const = default;
};

struct DayCount {
    int day = 0;
    int games = 0;
    int rightAnswers = 0;
    bool operator==(const DayCount&) const = default;
};

struct RangeStats {
    RangeMode range = RangeMode::UpTo20;
    // Games with at least one question in the range.
    int games = 0;
    int questions = 0;
    int right = 0;
    int timeouts = 0;
    double rightSeconds = 0;

    double rightShare() const {
        return questions == 0 ? 0 : static_cast<double>(right) / questions;
    }
    double timeoutShare() const {
        return questions == 0 ? 0 : static_cast<double>(timeouts) / questions;
    }
    // The average time of the right answers; 0 without any.
    double averageRightSeconds() const { return right == 0 ? 0 : rightSeconds / right; }
};

// For each range in the order of `Ranges`, the days with a perfect game, in order of day.
std::array<std::vector<DayBest>, 4> bestPerDay(const std::vector<HistoryEntry>& entries);
// Every day from `first` to `last`, games or none.
std::vector<DayCount> countsPerDay(const std::vector<HistoryEntry>& entries, int first, int last);
std::array<RangeStats, 4> perRange(const std::vector<HistoryEntry>& entries);
// The last `count` games, the newest first.
std::vector<HistoryEntry> lastGames(const std::vector<HistoryEntry>& entries, int count = 20);

} // namespace historystats
