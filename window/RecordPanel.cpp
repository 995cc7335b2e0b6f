/*
 * Writes the best time, its date and today's times into their captions, setting each time's
 * background on every call so that an earlier mark goes once its time is no longer new.
 */
#include "window/RecordPanel.h"

#include "quiz/ClockText.h"
#include "window/Caption.h"
#include "window/Layout.h"

namespace {

QColor marked(bool isNew) {
    return QColor(isNew ? layout::newTimeBackground : layout::keptTimeBackground);
}

} // namespace

void paintRecordPanel(const BestRecord& best, const ResultPosting& posting, Caption& jikan,
                      Caption& namae,
                      const std::array<Caption*, ResultPosting::TodayCount>& jikan1) {
    jikan.setCaption(QString::fromStdString(clockText(best.bestSeconds())));
    jikan.setBackground(marked(posting.newBest()));
    namae.setCaption(QString::fromStdString(best.dateText()));
    for (int i = 0; i < ResultPosting::TodayCount; ++i) {
        Caption& today = *jikan1[static_cast<std::size_t>(i)];
        today.setCaption(QString::fromStdString(clockText(posting.todayTimes()[i])));
        // At most one row matches: 2 marks the third, and a value outside the five marks none.
        today.setBackground(marked(posting.newToday() == i));
    }
}
