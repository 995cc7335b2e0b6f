#pragma once

#include "records/BestRecord.h"
#include "records/RecordView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// A perfect game's time against the best ever and against today's five fastest, which live only
// while the program runs. A time that enters either is shown on yellow.
class ResultPosting {
public:
    static constexpr int TodayCount = 5;

    // `today` gives today's date in the user's short date format, UTF-8.
    ResultPosting(BestRecord& record, RecordView& view, std::function<std::string()> today);

    void resetTodayTimes();
    void postPerfectTime(float seconds);
    void clearHighlights();

    const std::array<std::int16_t, TodayCount>& todayTimes() const { return todayTimes_; }

private:
    BestRecord& record_;
    RecordView& view_;
    std::function<std::string()> today_;
    std::array<std::int16_t, TodayCount> todayTimes_{};
};
