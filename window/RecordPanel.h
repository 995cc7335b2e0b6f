#pragma once

#include "records/BestRecord.h"
#include "records/ResultPosting.h"

#include <array>

class Caption;

// The record panel's captions as the records stand: the best time `jikan` and its date `namae`,
// today's five `jikan1(i)`, and on yellow a time that has just entered its list.
void paintRecordPanel(const BestRecord& best, const ResultPosting& posting, Caption& jikan,
                      Caption& namae,
                      const std::array<Caption*, ResultPosting::TodayCount>& jikan1);
