/*
 * Checks the historystats figures against one stored history of six games, read afresh through
 * readHistory by each test. Figures per day count whole games, while those per range count single
 * questions, so a game that changed range appears under both of its ranges there but sets no best
 * time.
 */
#include "records/HistoryStats.h"
#include "records/GameHistory.h"

#include <gtest/gtest.h>

#include <string>

using namespace historystats;

namespace {

// Six games over three days: two perfect ones and a 70 on the first, none on the second, and on
// the third a perfect game of 0 to 100, a perfect game that changed range on the way and a
// three-digit game with two timeouts.
std::vector<HistoryEntry> fixture() {
    // EXPECT is used here because ASSERT needs a function that returns void.
    const HistoryRead read = readHistory(SUJIKKO_FIXTURES);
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

TEST(HistoryStats, GamesAndRightAnswersOnEveryDay) {
    // Both ends of the span are included, and days without a game get zeros. The three games of 1
    // December give 10 + 10 + 7 = 27 right answers.
    EXPECT_EQ(countsPerDay(fixture(), december1 - 1, december1 + 2),
              (std::vector<DayCount>{{december1 - 1, 0, 0},
                                     {december1, 3, 27},
                                     {december1 + 1, 0, 0},
                                     {december1 + 2, 3, 24}}));
    EXPECT_EQ(countsPerDay(fixture(), december1 + 1, december1 + 1),
              (std::vector<DayCount>{{december1 + 1, 0, 0}}));
}

TEST(HistoryStats, EachRangeCountsTheQuestionsAskedInIt) {
    const auto stats = perRange(fixture());
    // The game that changed range adds five questions to each of the first two rows, so the games
    // add up to 7 and the questions to 60. A range without questions has shares of 0, not the
    // result of a division by zero.
    const struct {
        int games;
        int questions;
        double rightShare;
        double timeoutShare;
        double averageRight;
    } expected[] = {
        {4, 35, 32.0 / 35, 0, 79.5 / 32},
        {2, 15, 1, 0, 50.0 / 15},
        {1, 10, 0.4, 0.2, 5},
        {0, 0, 0, 0, 0},
    };
    for (std::size_t i = 0; i < stats.size(); ++i) {
        EXPECT_EQ(stats[i].range, Ranges[i]);
        EXPECT_EQ(stats[i].games, expected[i].games) << i;
        EXPECT_EQ(stats[i].questions, expected[i].questions) << i;
        EXPECT_DOUBLE_EQ(stats[i].rightShare(), expected[i].rightShare) << i;
        EXPECT_DOUBLE_EQ(stats[i].timeoutShare(), expected[i].timeoutShare) << i;
        EXPECT_NEAR(stats[i].averageRightSeconds(), expected[i].averageRight, 1e-9) << i;
    }
}

TEST(HistoryStats, LastGamesNewestFirst) {
    const auto entries = fixture();
    const auto last = lastGames(entries, 2);
    // Stops on a wrong length, since the lines below index two entries.
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].ended, "2026-12-03T08:25:00+09:00");
    EXPECT_EQ(last[1].ended, "2026-12-03T08:20:00+09:00");
    EXPECT_EQ(lastGames(entries).size(), 6u) << "fewer than twenty: all of them";
}
