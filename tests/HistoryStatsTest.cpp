/*
 * Checks the figures worked out from a history, by day, by range and by week, against values
 * counted by hand. The entries come from folders of recorded lines read with readHistory(), or
 * from lines that played() puts together and parses. Days are whole numbers from daysFromCivil(),
 * so the next day is one more. Results held per range are indexed in the order UpTo20, UpTo100,
 * ThreeDigits, FourDigits.
 */
#include "records/HistoryStats.h"
#include "records/GameHistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace historystats;

namespace {

// Six games over three days: two perfect ones and a 70 on the first, none on the second, and on
// the third a perfect game of 0 to 100, a perfect game that changed range on the way and a
// three-digit game with two timeouts.
std::vector<HistoryEntry> fixture() {
    const HistoryRead read = readHistory(SUJIKKO_FIXTURES);
    // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that returns
    // void.
    EXPECT_EQ(read.skipped, 0);
    EXPECT_FALSE(read.error);
    return read.entries;
}

const int december1 = historyline::daysFromCivil(2026, 12, 1);

} // namespace

TEST(HistoryStats, BestPerfectTimePerDayAndRange) {
    const auto best = bestPerDay(fixture());
    EXPECT_EQ(best[0], (std::vector<DayBest>{{december1, 35.5}})) << "the faster of two";
    EXPECT_EQ(best[1], (std::vector<DayBest>{{december1 + 2, 50.0}}))
        << "the game that changed range counts for none";
    EXPECT_TRUE(best[2].empty()) << "no perfect game, no point";
    EXPECT_TRUE(best[3].empty());
}

TEST(HistoryStats, GamesPerfectGamesAndRightAnswersOnEveryDay) {
    // Both ends of the span are included, and days without a game appear with zeros. The first day
    // has 10 + 10 + 7 = 27 right answers, the third 10 + 10 + 4 = 24.
    EXPECT_EQ(countsPerDay(fixture(), december1 - 1, december1 + 2),
              (std::vector<DayCount>{{december1 - 1, 0, 0, 0},
                                     {december1, 3, 2, 27},
                                     {december1 + 1, 0, 0, 0},
                                     {december1 + 2, 3, 2, 24}}));
    EXPECT_EQ(countsPerDay(fixture(), december1 + 1, december1 + 1),
              (std::vector<DayCount>{{december1 + 1, 0, 0, 0}}));
}

// Question by question, so that the half of a changed game asked in a range counts for it.
TEST(HistoryStats, RightAnswersPerDayAndRange) {
    // Days without a question in a range are left out, unlike in countsPerDay(). The changed game
    // has five questions in UpTo20 and five in UpTo100, so the third day shows 5 for the first
    // range and 10 + 5 = 15 for the second.
    const auto shares = sharePerDay(fixture(), december1, december1 + 2);
    EXPECT_EQ(shares[0], (std::vector<DayShare>{{december1, 30, 27}, {december1 + 2, 5, 5}}));
    EXPECT_EQ(shares[1], (std::vector<DayShare>{{december1 + 2, 15, 15}}));
    EXPECT_EQ(shares[2], (std::vector<DayShare>{{december1 + 2, 10, 4}}));
    EXPECT_TRUE(shares[3].empty());
    EXPECT_TRUE(sharePerDay(fixture(), december1 + 1, december1 + 1)[0].empty());
}

// Every game in exactly one row: the game whose range changed in a row of its own, so that the
// rows add up to the games of the history.
TEST(HistoryStats, EachGameCountsOnceInTheRangeTable) {
    const auto stats = perRange(fixture());
    // The changed game has the row without a range, and none of its questions go to the other
    // rows: UpTo100 has 10 here, not the 15 of the shares. Its perfect time gives no best, and a
    // row without right answers has an average of 0, not the result of a division by zero.
    const struct {
        std::optional<RangeMode> range;
        int games;
        int perfect;
        int questions;
        int right;
        int timeouts;
        double averageRight;
        std::optional<double> best;
    } expected[] = {
        {RangeMode::UpTo20, 3, 2, 30, 27, 0, 69.5 / 27, 35.5},
        {RangeMode::UpTo100, 1, 1, 10, 10, 0, 4, 50.0},
        {RangeMode::ThreeDigits, 1, 0, 10, 4, 2, 5, std::nullopt},
        {RangeMode::FourDigits, 0, 0, 0, 0, 0, 0, std::nullopt},
        {std::nullopt, 1, 1, 10, 10, 0, 2, std::nullopt},
    };
    int games = 0;
    for (std::size_t i = 0; i < stats.size(); ++i) {
        EXPECT_EQ(stats[i].range, expected[i].range) << i;
        EXPECT_EQ(stats[i].games, expected[i].games) << i;
        EXPECT_EQ(stats[i].perfect, expected[i].perfect) << i;
        EXPECT_EQ(stats[i].questions, expected[i].questions) << i;
        EXPECT_EQ(stats[i].right, expected[i].right) << i;
        EXPECT_EQ(stats[i].timeouts, expected[i].timeouts) << i;
        EXPECT_NEAR(stats[i].averageRightSeconds(), expected[i].averageRight, 1e-9) << i;
        EXPECT_EQ(stats[i].best, expected[i].best) << i;
        games += stats[i].games;
    }
    EXPECT_EQ(games, static_cast<int>(fixture().size()));
}

namespace {

HistoryRead folder(const char* name) {
    return readHistory(std::string(SUJIKKO_FIXTURES) + "/../" + name);
}

// A game of ten questions in one range, as the game would have written it.
HistoryEntry played(const std::string& stamp, const std::string& range, const std::string& marks) {
    // `marks` needs ten characters: o is right, x is wrong, and what is left of ten counts as
    // timeouts. "ooooooooxx" gives 8, 2 and 0, a score of 80 and "no" for perfect. Ten times 4.00
    // seconds agree with the total of 40.00.
    const int right = static_cast<int>(std::count(marks.begin(), marks.end(), 'o'));
    const int wrong = static_cast<int>(std::count(marks.begin(), marks.end(), 'x'));
    const std::string line = stamp + "\t" + range + "\t" + std::to_string(right) + "\t" +
                             std::to_string(wrong) + "\t" + std::to_string(10 - right - wrong) +
                             "\t" + std::to_string(right * 10) + "\t40.00\t" +
                             (right == 10 ? "yes" : "no") + "\t" + marks +
                             "\t4.00,4.00,4.00,4.00,4.00,4.00,4.00,4.00,4.00,4.00";
    const auto entry = historyline::parse(line);
    EXPECT_TRUE(entry) << line;
    return entry.value_or(HistoryEntry{});
}

} // namespace

// Days played one after another, ending today, or yesterday while today has no game yet.
TEST(HistoryStats, DaysInARow) {
    // Seen from 20 December the run is the 17th to the 19th, so the 16th has no game. Seen from
    // the 16th it therefore starts at the 15th and goes eleven days back to the 5th. Games after
    // today do not count: on 2 December the fixture's run is 1, from the day before.
    const auto weeks = folder("weeks").entries;
    const struct {
        const char* name;
        std::vector<HistoryEntry> entries;
        int today;
        int run;
    } cases[] = {
        {"played today", fixture(), december1 + 2, 1},
        {"played yesterday, not yet today", fixture(), december1 + 3, 1},
        {"a day missed", fixture(), december1 + 4, 0},
        {"the day between two", fixture(), december1 + 1, 1},
        {"three days up to yesterday", weeks, historyline::daysFromCivil(2026, 12, 20), 3},
        {"eleven days back to a missed one", weeks, historyline::daysFromCivil(2026, 12, 16), 11},
        {"nothing played", {}, december1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(daysInARow(c.entries, c.today), c.run) << c.name;
    }
}

// This week against last on six weeks of play, checked by hand against the file.
TEST(HistoryStats, HeadlineOfTheWeekAgainstTheWeekBefore) {
    const auto head = headline(folder("weeks").entries, historyline::daysFromCivil(2026, 12, 20));
    EXPECT_EQ(head.thisWeek.daysPlayed, 5);
    EXPECT_EQ(head.thisWeek.games, 13);
    EXPECT_EQ(head.thisWeek.right, 123);
    EXPECT_EQ(head.thisWeek.questions, 130);
    EXPECT_NEAR(head.thisWeek.seconds, 589.01, 0.01);
    EXPECT_EQ(head.lastWeek.daysPlayed, 7);
    EXPECT_EQ(head.lastWeek.games, 23);
    EXPECT_EQ(head.lastWeek.right, 200);
    // Compared without a tolerance, so a time read from the file must be the same double as the
    // literal here. FourDigits has no perfect game in either week.
    const std::array<std::optional<double>, 4> bestNow = {34.42, 37.67, 50.41, std::nullopt};
    const std::array<std::optional<double>, 4> bestBefore = {33.12, 43.70, 55.64, std::nullopt};
    EXPECT_EQ(head.thisWeek.best, bestNow);
    EXPECT_EQ(head.lastWeek.best, bestBefore);
    EXPECT_EQ(head.daysInARow, 3);
    EXPECT_FALSE(head.playedToday);
    EXPECT_FALSE(head.mastered) << "no range was perfect in every game";
}

// A next step is suggested only where the week plainly shows it.
TEST(HistoryStats, NextRangeOnlyAfterAPerfectWeek) {
    const int today = historyline::daysFromCivil(2026, 12, 20);
    // The round brackets matter: with braces this would be a string of two characters, a line feed
    // and an o.
    const std::string tens(10, 'o');
    const auto perfect20 = [&](int count) {
        std::vector<HistoryEntry> games;
        for (int i = 0; i < count; ++i) {
            // The day is one digit put behind "2026-12-1", so the games fall on the 14th, 15th,
            // 16th and so on, and `count` can be 6 at most.
            games.push_back(
                played("2026-12-1" + std::to_string(4 + i) + "T10:00:00+09:00", "upto20", tens));
        }
        return games;
    };
    // Three perfect games would be enough for a suggestion; one game in the next range, even with
    // two misses, takes it away.
    auto tried100 = perfect20(3);
    tried100.push_back(played("2026-12-19T10:00:00+09:00", "upto100", "ooooooooxx"));
    auto oneMiss = perfect20(3);
    oneMiss.push_back(played("2026-12-19T10:00:00+09:00", "upto20", "oooooooooo"));
    oneMiss.push_back(played("2026-12-20T10:00:00+09:00", "upto20", "ooooooooox"));
    auto lastRange = std::vector<HistoryEntry>{};
    for (int i = 0; i < 3; ++i) {
        lastRange.push_back(
            played("2026-12-1" + std::to_string(5 + i) + "T10:00:00+09:00", "4digits", tens));
    }
    auto longAgo = perfect20(3);
    for (HistoryEntry& entry : longAgo) {
        // Positions 5 and 6 of the stamp hold the month, so 2026-12-14 becomes 2026-10-14.
        entry.ended.replace(5, 2, "10");
    }
    const struct {
        const char* name;
        std::vector<HistoryEntry> entries;
        std::optional<RangeMode> mastered;
    } cases[] = {
        {"three perfect games", perfect20(3), RangeMode::UpTo20},
        {"two are not enough", perfect20(2), std::nullopt},
        {"the next range already tried", tried100, std::nullopt},
        {"one game missed a question", oneMiss, std::nullopt},
        {"no range after the last", lastRange, std::nullopt},
        {"perfect, but weeks ago", longAgo, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(headline(c.entries, today).mastered, c.mastered) << c.name;
    }
}

// The charts' days end on today, begin at the first game, and keep dates far off (a clock set
// wrong) out of the axis while counting them.
TEST(HistoryStats, ChartSpanLeavesOddDatesOut) {
    const int weeksToday = historyline::daysFromCivil(2026, 12, 20);
    const int oddToday = historyline::daysFromCivil(2027, 1, 5);
    const struct {
        const char* name;
        std::vector<HistoryEntry> entries;
        int today;
        Span span;
    } cases[] = {
        {"six weeks",
         folder("weeks").entries,
         weeksToday,
         {historyline::daysFromCivil(2026, 11, 9), weeksToday, 0, 0}},
        {"a year 0 and a year 9999",
         folder("odd").entries,
         oddToday,
         {oddToday - 13, oddToday, 1, 2}},
        {"nothing yet", {}, oddToday, {oddToday - 13, oddToday, 0, 0}},
        {"the six weeks seen three weeks later",
         folder("weeks").entries,
         weeksToday + 21,
         {historyline::daysFromCivil(2026, 11, 17), weeksToday + 21, 0, 18}},
    };
    for (const auto& c : cases) {
        // 56 and 14 are the most and the fewest days of the span: with nothing played it runs from
        // today - 13 to today. Three weeks on, today is 10 January 2027, the span begins 54 days
        // before it on 17 November, and the 18 games older than that are counted in the last
        // member.
        EXPECT_EQ(chartSpan(c.entries, c.today, 56, 14), c.span) << c.name;
    }
}

TEST(HistoryStats, LastGamesNewestFirst) {
    const auto entries = fixture();
    const auto last = lastGames(entries, 2);
    ASSERT_EQ(last.size(), 2u);
    // The two games are five minutes apart on the same day, and the later one still has to come
    // first.
    EXPECT_EQ(last[0].ended, "2026-12-03T08:25:00+09:00");
    EXPECT_EQ(last[1].ended, "2026-12-03T08:20:00+09:00");
    EXPECT_EQ(lastGames(entries).size(), 6u) << "fewer than twenty: all of them";
}
