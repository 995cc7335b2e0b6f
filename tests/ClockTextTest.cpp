/*
 * Pins the quiz clock's arithmetic: whole seconds to a four-character text, seconds to signed
 * parts, and fractional seconds to whole ones, whose results are also passed on to the text.
 */
#include "quiz/ClockText.h"

#include <gtest/gtest.h>

#include <string>

TEST(ClockText, RendersTheLastFourCharactersOfTheTimeOfDay) {
    // 754 is 0:12:34, cut to 2:34; -5 counts back from midnight, 23:59:55, hence 9:55.
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "0:00"},   {65, "1:05"},  {180, "3:00"},   {754, "2:34"}, {3600, "0:00"},
                 {599, "9:59"}, {600, "0:00"}, {32767, "6:07"}, {-5, "9:55"},  {-32768, "3:52"}};
    for (const auto& c : cases) {
        EXPECT_EQ(clockText(c.seconds), c.text) << c.seconds;
    }
}

TEST(ClockText, SplitTruncatesTowardZero) {
    const ClockParts p = splitSeconds(3725);
    EXPECT_EQ(p.hours, 1);
    EXPECT_EQ(p.minutes, 2);
    EXPECT_EQ(p.seconds, 5);
    // Flooring would give -2 minutes and 55 seconds here.
    const ClockParts n = splitSeconds(-65);
    EXPECT_EQ(n.hours, 0);
    EXPECT_EQ(n.minutes, -1);
    EXPECT_EQ(n.seconds, -5);
}

TEST(ClockText, RoundsHalvesToEven) {
    const struct {
        float x;
        int seconds;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {44.6f, 45}, {45.0f, 45}, {0.49f, 0}, {10.5f, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(roundSeconds(c.x), c.seconds) << c.x;
    }
    EXPECT_EQ(clockText(roundSeconds(2.5f)), "0:02");
    EXPECT_EQ(clockText(roundSeconds(3.5f)), "0:04");
}
