#include "records/ResultPosting.h"

#include "quiz/ClockText.h"

#include <utility>

ResultPosting::ResultPosting(BestRecord& record, std::function<std::string()> today)
    : record_(record), today_(std::move(today)) {
    todayTimes_.fill(BestRecord::ErasedSeconds);
}

void ResultPosting::resetTodayTimes() {
    todayTimes_.fill(BestRecord::ErasedSeconds);
}

void ResultPosting::postPerfectTime(float seconds) {
    // Both comparisons use the unrounded time: 44.6 beats 45 and is then kept as 45.
    // The file may hold a better time by now, from another copy of the game; then that one is
    // the best and this time did not beat it.
    newBest_ =
        seconds < record_.bestSeconds() &&
        record_.writeNewBest(today_(), static_cast<std::int16_t>(roundSeconds(seconds)), seconds);

    int pos = 0;
    while (pos < TodayCount && !(seconds < todayTimes_[pos])) {
        ++pos;
    }
    // A time that enters nowhere leaves today's list as it was, its mark included.
    if (pos == TodayCount) {
        return;
    }
    for (int i = TodayCount - 1; i > pos; --i) {
        todayTimes_[i] = todayTimes_[i - 1];
    }
    todayTimes_[pos] = static_cast<std::int16_t>(roundSeconds(seconds));
    newToday_ = pos;
}

void ResultPosting::clearHighlights() {
    newBest_ = false;
    newToday_.reset();
}
