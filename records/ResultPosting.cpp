#include "records/ResultPosting.h"

#include "quiz/ClockText.h"

#include <utility>

ResultPosting::ResultPosting(BestRecord& record, RecordView& view,
                             std::function<std::string()> today)
    : record_(record), view_(view), today_(std::move(today)) {
    todayTimes_.fill(BestRecord::ErasedSeconds);
}

void ResultPosting::resetTodayTimes() {
    for (int i = 0; i < TodayCount; ++i) {
        todayTimes_[i] = BestRecord::ErasedSeconds;
        view_.setJikan1Caption(i, clockText(todayTimes_[i]));
    }
}

void ResultPosting::postPerfectTime(float seconds) {
    // Both comparisons use the unrounded time: 44.6 beats 45 and is then kept as 45.
    // The file may hold a better time by now, from another copy of the game; then that one is
    // shown and this time did not beat the best.
    const auto best = static_cast<std::int16_t>(roundSeconds(seconds));
    std::string date;
    bool newBest = false;
    if (seconds < record_.bestSeconds()) {
        date = today_();
        newBest = record_.writeNewBest(date, best, seconds);
    }
    if (newBest) {
        view_.setJikanCaption(clockText(best));
        view_.setNamaeText(date);
    }
    view_.setJikanBackground(newBest ? Colour::Yellow : Colour::White);

    int pos = 0;
    while (pos < TodayCount && !(seconds < todayTimes_[pos])) {
        ++pos;
    }
    if (pos == TodayCount) {
        return;
    }
    for (int i = TodayCount - 1; i > pos; --i) {
        todayTimes_[i] = todayTimes_[i - 1];
        view_.setJikan1Caption(i, clockText(todayTimes_[i]));
    }
    for (int i = 0; i < TodayCount; ++i) {
        view_.setJikan1Background(i, Colour::White);
    }
    todayTimes_[pos] = static_cast<std::int16_t>(roundSeconds(seconds));
    view_.setJikan1Caption(pos, clockText(todayTimes_[pos]));
    view_.setJikan1Background(pos, Colour::Yellow);
}

void ResultPosting::clearHighlights() {
    view_.setJikanBackground(Colour::White);
    for (int i = 0; i < TodayCount; ++i) {
        view_.setJikan1Background(i, Colour::White);
    }
}
