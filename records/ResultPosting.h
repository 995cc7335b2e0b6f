#pragma once

#include "records/BestRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// A perfect game's time against the best ever and against today's five fastest, which live only
// while the program runs. A time that enters either list stays marked as new until the marks are
// cleared, or, for the best, until the next perfect game.
class ResultPosting {
public:
    static constexpr int TodayCount = 5;

    // `today` gives today's date in the user's short date format, UTF-8.
    ResultPosting(BestRecord& record, std::function<std::string()> today);

    void resetTodayTimes();
    void postPerfectTime(float seconds);
    void clearHighlights();

    const std::array<std::int16_t, TodayCount>& todayTimes() const { return todayTimes_; }
    // Whether the last perfect game set the best in force.
    bool newBest() const { return newBest_; }
    // Another copy of the game kept a better best after all: the best in force is not this run's.
    void bestNotKept() { newBest_ = false; }
    // The place in today's list the last time to enter it took, while it is marked.
    std::optional<int> newToday() const { return newToday_; }

private:
    BestRecord& record_;
    std::function<std::string()> today_;
    std::array<std::int16_t, TodayCount> todayTimes_{};
    bool newBest_ = false;
    std::optional<int> newToday_;
};
