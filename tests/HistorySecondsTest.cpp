#include "fakes/HistoryGames.h"
#include "records/HistoryLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// A game's seconds read back from its line are the very double a decimal parse of the written
// text gives, across the whole day a line may hold: the parent's view adds them up and compares.
TEST(HistorySecondsTest, ReadSecondsAreTheNearestDoubleOfTheirText) {
    HistoryEntry entry{"2026-12-25T14:00:00+09:00", historygames::game(RangeMode::UpTo20, 10)};
    int checked = 0;
    for (long long hundredths = 3000; hundredths < 8640000; hundredths += 97) {
        const std::string text = std::to_string(hundredths / 100) + "." +
                                 std::to_string(hundredths % 100 / 10) +
                                 std::to_string(hundredths % 10);
        const double expected = std::strtod(text.c_str(), nullptr);
        entry.game.seconds = expected;
        const std::string line = historyline::format(entry);
        ASSERT_NE(line.find("\t" + text + "\t"), std::string::npos) << line;
        const auto back = historyline::parse(line);
        ASSERT_TRUE(back) << line;
        ASSERT_EQ(back->game.seconds, expected) << text;
        ++checked;
    }
    EXPECT_GT(checked, 80000);
}
