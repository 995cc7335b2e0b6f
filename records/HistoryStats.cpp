/*
 * Sums finished games up by local day and by range, starting from the entries again on each call
 * and keeping no state between calls. Days are plain integers, so a window is an inclusive
 * interval and neighbouring days differ by one. A game counts for a range only when onlyRange()
 * gives one, whereas sharePerDay goes by the range of each question. headline is built from period
 * and daysInARow; only lastGames depends on the order of the entries.
 */
#include "records/HistoryStats.h"

#include <algorithm>
#include <map>
#include <set>

namespace historystats {

namespace {

void keepFaster(std::optional<double>& best, double seconds) {
    if (!best || seconds < *best) {
        best = seconds;
    }
}

} // namespace

// One map per range collects the fastest time under each day. The maps keep their keys sorted, so
// the lines come out in order of day even if the entries are not.
std::array<std::vector<DayBest>, AllRanges.size()>
bestPerDay(const std::vector<HistoryEntry>& entries) {
    std::array<std::map<int, double>, AllRanges.size()> best;
    for (const HistoryEntry& entry : entries) {
        const auto range = entry.onlyRange();
        if (!entry.game.perfect || !range) {
            continue;
        }
        auto& days = best[rangeIndex(*range)];
        // emplace leaves a day already present untouched and returns its position, so a second
        // perfect game that day must be compared by hand below.
        const auto [at, added] = days.emplace(entry.day(), entry.game.seconds);
        if (!added && entry.game.seconds < at->second) {
            at->second = entry.game.seconds;
        }
    }
    std::array<std::vector<DayBest>, AllRanges.size()> lines;
    for (std::size_t i = 0; i < best.size(); ++i) {
        for (const auto& [day, seconds] : best[i]) {
            lines[i].push_back({day, seconds});
        }
    }
    return lines;
}

std::vector<DayCount> countsPerDay(const std::vector<HistoryEntry>& entries, int first, int last) {
    std::vector<DayCount> days;
    // One element per day without gaps is what lets the entries be placed by subtraction below:
    // with first 100, day 102 is at index 2. If first is after last the list stays empty, and the
    // window check then skips every entry.
    for (int day = first; day <= last; ++day) {
        days.push_back({day, 0, 0, 0});
    }
    for (const HistoryEntry& entry : entries) {
        const int day = entry.day();
        if (day < first || day > last) {
            continue;
        }
        DayCount& count = days[static_cast<std::size_t>(day - first)];
        ++count.games;
        count.perfect += entry.game.perfect ? 1 : 0;
        count.rightAnswers += entry.game.count(QuestionResult::Outcome::Right);
    }
    return days;
}

std::array<std::vector<DayShare>, AllRanges.size()>
sharePerDay(const std::vector<HistoryEntry>& entries, int first, int last) {
    std::array<std::map<int, DayShare>, AllRanges.size()> shares;
    for (const HistoryEntry& entry : entries) {
        const int day = entry.day();
        if (day < first || day > last) {
            continue;
        }
        // Question by question: the part of a changed game asked in a range shows how that range
        // goes.
        for (const QuestionResult& question : entry.game.questions) {
            // The first question of a day creates a zeroed share here, so days without questions
            // in this range get no element, unlike in countsPerDay.
            DayShare& share = shares[rangeIndex(question.range)][day];
            share.day = day;
            ++share.questions;
            share.right += question.outcome == QuestionResult::Outcome::Right ? 1 : 0;
        }
    }
    std::array<std::vector<DayShare>, AllRanges.size()> lines;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        for (const auto& [day, share] : shares[i]) {
            lines[i].push_back(share);
        }
    }
    return lines;
}

// Rows 0 to 3 follow AllRanges; row 4 keeps an empty range and takes the games whose range
// changed.
std::array<RangeStats, 5> perRange(const std::vector<HistoryEntry>& entries) {
    std::array<RangeStats, 5> stats;
    for (std::size_t i = 0; i < AllRanges.size(); ++i) {
        stats[i].range = AllRanges[i];
    }
    for (const HistoryEntry& entry : entries) {
        const auto range = entry.onlyRange();
        RangeStats& row = range ? stats[rangeIndex(*range)] : stats[4];
        ++row.games;
        if (entry.game.perfect) {
            ++row.perfect;
            if (range) {
                keepFaster(row.best, entry.game.seconds);
            }
        }
        for (const QuestionResult& question : entry.game.questions) {
            ++row.questions;
            switch (question.outcome) {
            case QuestionResult::Outcome::Right:
                ++row.right;
                row.rightSeconds += question.seconds;
                break;
            // A wrong answer adds only to questions, so the wrong ones are what remains after
            // right and timeouts.
            case QuestionResult::Outcome::Wrong:
                break;
            case QuestionResult::Outcome::Timeout:
                ++row.timeouts;
                break;
            }
        }
    }
    return stats;
}

// With today 1000, maxDays 30 and minDays 7, the window starts at 971. A first game on 990 moves
// the start to 990; one on 998, or no game at all, moves it to 994.
Span chartSpan(const std::vector<HistoryEntry>& entries, int today, int maxDays, int minDays) {
    Span span{today - maxDays + 1, today, 0, 0};
    int firstGame = today;
    for (const HistoryEntry& entry : entries) {
        const int day = entry.day();
        if (day > today) {
            ++span.later;
        } else if (day < span.first) {
            ++span.earlier;
        } else {
            firstGame = std::min(firstGame, day);
        }
    }
    // The outer max lets maxDays win if minDays is larger. The start never passes the first game
    // found inside the window, so the count of earlier games stays right.
    span.first = std::max(span.first, std::min(firstGame, today - minDays + 1));
    return span;
}

Period period(const std::vector<HistoryEntry>& entries, int first, int last) {
    Period period;
    period.first = first;
    period.last = last;
    // A set, so that several games on one day count as one day played.
    std::set<int> days;
    for (const HistoryEntry& entry : entries) {
        const int day = entry.day();
        if (day < first || day > last) {
            continue;
        }
        days.insert(day);
        ++period.games;
        period.seconds += entry.game.seconds;
        period.questions += static_cast<int>(entry.game.questions.size());
        period.right += entry.game.count(QuestionResult::Outcome::Right);
        // A game whose range changed is in the totals above but not here, so rangeGames may add up
        // to less than games.
        if (const auto range = entry.onlyRange()) {
            const std::size_t i = rangeIndex(*range);
            ++period.rangeGames[i];
            if (entry.game.perfect) {
                ++period.rangePerfect[i];
                keepFaster(period.best[i], entry.game.seconds);
            }
        }
    }
    period.daysPlayed = static_cast<int>(days.size());
    return period;
}

// Walks back from the latest day that can still count until a day is missing. With today 100 and
// games on 97, 98 and 99 the run is 3; without a game on 99 or 100 it is 0. Days after today are
// never reached.
int daysInARow(const std::vector<HistoryEntry>& entries, int today) {
    std::set<int> played;
    for (const HistoryEntry& entry : entries) {
        played.insert(entry.day());
    }
    // Today is not over: a run that reached yesterday still stands until today ends.
    int day = played.contains(today) ? today : today - 1;
    int run = 0;
    while (played.contains(day)) {
        ++run;
        --day;
    }
    return run;
}

Headline headline(const std::vector<HistoryEntry>& entries, int today) {
    Headline headline;
    // Both ends are inclusive: for today 100 the weeks are 94 to 100 and 87 to 93, with no day
    // shared.
    headline.thisWeek = period(entries, today - 6, today);
    headline.lastWeek = period(entries, today - 13, today - 7);
    headline.daysInARow = daysInARow(entries, today);
    headline.playedToday = period(entries, today, today).games > 0;
    constexpr int enoughGames = 3;
    // The hardest range mastered, and only when the next one is there and not tried yet.
    for (std::size_t i = 0; i + 1 < AllRanges.size(); ++i) {
        const int games = headline.thisWeek.rangeGames[i];
        if (games >= enoughGames && headline.thisWeek.rangePerfect[i] == games &&
            headline.thisWeek.rangeGames[i + 1] == 0) {
            // No break here: a later range that qualifies replaces an earlier one.
            headline.mastered = AllRanges[i];
        }
    }
    return headline;
}

// Walks from the back, so the entries must be in order from oldest to newest. A count of zero or
// less gives an empty list.
std::vector<HistoryEntry> lastGames(const std::vector<HistoryEntry>& entries, int count) {
    std::vector<HistoryEntry> last;
    for (auto at = entries.rbegin(); at != entries.rend() && static_cast<int>(last.size()) < count;
         ++at) {
        last.push_back(*at);
    }
    return last;
}

} // namespace historystats
