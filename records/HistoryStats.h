#pragma once

#include "records/HistoryLine.h"

#include <array>
#include <optional>
#include <vector>

// What the parent's view draws and says, computed from the history alone. Days are local days
// since 1970-01-01, as each game's own stamp gives them.
namespace historystats {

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
    int perfect = 0;
    int rightAnswers = 0;
    bool operator==(const DayCount&) const = default;
};

// The questions of one range asked on one day, and how many were answered right.
struct DayShare {
    int day = 0;
    int questions = 0;
    int right = 0;
    double share() const { return questions == 0 ? 0 : static_cast<double>(right) / questions; }
    bool operator==(const DayShare&) const = default;
};

// One row of the range table: the games of one range, or (without a range) the games whose range
// was changed on the way, so that every game is counted exactly once.
struct RangeStats {
    std::optional<RangeMode> range;
    int games = 0;
    int perfect = 0;
    int questions = 0;
    int right = 0;
    int timeouts = 0;
    double rightSeconds = 0;
    // The fastest perfect game; none for the changed games, which have no range to be fast in.
    std::optional<double> best;

    double rightShare() const {
        return questions == 0 ? 0 : static_cast<double>(right) / questions;
    }
    double timeoutShare() const {
        return questions == 0 ? 0 : static_cast<double>(timeouts) / questions;
    }
    // The average time of the right answers; 0 without any.
    double averageRightSeconds() const { return right == 0 ? 0 : rightSeconds / right; }
};

// The days a chart covers and what it leaves out: at most `maxDays` ending on `today`, beginning
// at the first game when that is later (but never fewer than `minDays`).
struct Span {
    int first = 0;
    int last = 0;
    // Games dated after today (a clock set wrong), and games before `first`.
    int later = 0;
    int earlier = 0;
    int days() const { return last - first + 1; }
    bool operator==(const Span&) const = default;
};

// What a stretch of days held.
struct Period {
    int first = 0;
    int last = 0;
    int daysPlayed = 0;
    int games = 0;
    int questions = 0;
    int right = 0;
    // On the clock, summed over the games.
    double seconds = 0;
    // Games, perfect games and the fastest perfect game, for each range in the order of
    // `AllRanges`.
    std::array<int, AllRanges.size()> rangeGames{};
    std::array<int, AllRanges.size()> rangePerfect{};
    std::array<std::optional<double>, AllRanges.size()> best{};

    double rightShare() const {
        return questions == 0 ? 0 : static_cast<double>(right) / questions;
    }
};

// This week against last, as a parent asks it: the seven days ending today and the seven before.
struct Headline {
    Period thisWeek;
    Period lastWeek;
    // Days played one after another up to today, or up to yesterday when today has no game yet.
    int daysInARow = 0;
    bool playedToday = false;
    // A range whose every game of the last seven days was perfect (three games at least), when
    // there is a next range and it was not played in those days.
    std::optional<RangeMode> mastered;
};

// For each range in the order of `AllRanges`, the days with a perfect game, in order of day.
std::array<std::vector<DayBest>, AllRanges.size()>
bestPerDay(const std::vector<HistoryEntry>& entries);
// Every day from `first` to `last`, games or none.
std::vector<DayCount> countsPerDay(const std::vector<HistoryEntry>& entries, int first, int last);
// For each range, the days from `first` to `last` on which a question of the range was asked.
std::array<std::vector<DayShare>, AllRanges.size()>
sharePerDay(const std::vector<HistoryEntry>& entries, int first, int last);
// The four ranges in the order of `AllRanges`, then the games whose range changed.
std::array<RangeStats, 5> perRange(const std::vector<HistoryEntry>& entries);
Span chartSpan(const std::vector<HistoryEntry>& entries, int today, int maxDays, int minDays);
Period period(const std::vector<HistoryEntry>& entries, int first, int last);
int daysInARow(const std::vector<HistoryEntry>& entries, int today);
Headline headline(const std::vector<HistoryEntry>& entries, int today);
// The last `count` games, the newest first.
std::vector<HistoryEntry> lastGames(const std::vector<HistoryEntry>& entries, int count = 20);

} // namespace historystats
