/*
 * Checks how past questions are sorted into statistics, by number range, by how far apart the two
 * numbers are, and by whether the digits after the deciding one help or mislead. The first tests
 * fix the classifying functions on tables of hand-worked cases. The later ones feed built history
 * entries through gather, which relies on the same classes, and compare its tallies and its list
 * of missed pairs with totals counted by hand. Nothing is shared between tests, so they can run in
 * any order.
 */
#include "records/Comparisons.h"
#include "fakes/HistoryGames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using comparisons::Band;
using comparisons::LaterDigits;
using Outcome = QuestionResult::Outcome;

namespace {

// The question's last field is 1 when the right number is larger and 0 otherwise, so equal numbers
// would give 0; no case here uses them. Cases that leave out the seconds all take 2, which makes
// their mean right time 2 as well.
QuestionResult asked(RangeMode range, int left, int right, Outcome outcome, double seconds = 2) {
    return {range, outcome, seconds, Question{left, right, left < right ? 1 : 0}};
}

// Every entry gets the same time stamp. Two entries built here still count as two games in the
// fixture below, so gather must not merge entries by time.
HistoryEntry played(std::vector<QuestionResult> questions) {
    HistoryEntry entry{"2026-12-25T14:00:00+09:00", {}};
    entry.game.questions = std::move(questions);
    return entry;
}

} // namespace

// The bands cover every difference once, from 1 up, at the same shares of each range.
TEST(Comparisons, BandsOfEachRange) {
    const struct {
        RangeMode range;
        // A highest of 0 marks the last band, which has no upper end. The other limits are 5, 15
        // and 40 percent of 20, 100, 1000 and 10000; for 100 that gives 5, 15 and 40.
        std::array<Band, comparisons::BandCount> bands;
    } cases[] = {
        {RangeMode::UpTo20, {{{1, 1}, {2, 3}, {4, 8}, {9, 0}}}},
        {RangeMode::UpTo100, {{{1, 5}, {6, 15}, {16, 40}, {41, 0}}}},
        {RangeMode::ThreeDigits, {{{1, 50}, {51, 150}, {151, 400}, {401, 0}}}},
        {RangeMode::FourDigits, {{{1, 500}, {501, 1500}, {1501, 4000}, {4001, 0}}}},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < comparisons::BandCount; ++i) {
            const Band band = comparisons::band(c.range, i);
            EXPECT_EQ(band, c.bands[i]) << static_cast<int>(c.range) << " band " << i;
            EXPECT_EQ(comparisons::bandOf(c.range, band.lowest), i);
            // The open band has no upper edge to test. For the others, the difference just past
            // the edge must fall in the next band, so no gap or overlap can appear: up to 100, 5
            // is in band 0 and 6 in band 1.
            if (band.highest != 0) {
                EXPECT_EQ(comparisons::bandOf(c.range, band.highest), i);
                EXPECT_EQ(comparisons::bandOf(c.range, band.highest + 1), i + 1);
            }
        }
        // The last band takes any larger difference, even one its range cannot produce.
        EXPECT_EQ(comparisons::bandOf(c.range, 9999), comparisons::BandCount - 1);
    }
}

// Two digits: the units pointing against the tens mislead (47 and 62), with them they agree
// (42 and 57); with more digits, the digits after the deciding one are read as one number.
TEST(Comparisons, LaterDigitsAgreeOrMislead) {
    // Equal leading digits are skipped first: 345 and 372 are decided by 4 against 7, and the 5
    // and 2 left over point the other way, so they mislead. Neither covers numbers of different
    // lengths, equal remainders such as 00 in 1200 and 1300, and a deciding digit that is the last
    // one.
    const struct {
        int a, b;
        LaterDigits expected;
    } cases[] = {
        {47, 62, LaterDigits::Mislead},     {62, 47, LaterDigits::Mislead},
        {42, 57, LaterDigits::Agree},       {57, 42, LaterDigits::Agree},
        {19, 20, LaterDigits::Mislead},     {42, 47, LaterDigits::Neither},
        {42, 52, LaterDigits::Neither},     {9, 12, LaterDigits::Neither},
        {3, 7, LaterDigits::Neither},       {99, 100, LaterDigits::Neither},
        {352, 417, LaterDigits::Mislead},   {312, 457, LaterDigits::Agree},
        {305, 402, LaterDigits::Mislead},   {420, 520, LaterDigits::Neither},
        {341, 362, LaterDigits::Agree},     {345, 372, LaterDigits::Mislead},
        {1999, 2000, LaterDigits::Mislead}, {1234, 1289, LaterDigits::Agree},
        {3521, 3492, LaterDigits::Mislead}, {3521, 3592, LaterDigits::Agree},
        {1200, 1300, LaterDigits::Neither}, {8001, 7999, LaterDigits::Mislead},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(comparisons::laterDigits(c.a, c.b), c.expected) << c.a << " and " << c.b;
    }
    // Whether a range has these classes is a separate question from what laterDigits says of a
    // pair: 19 and 20 mislead by their digits, yet up to 20 keeps no such tally.
    EXPECT_FALSE(comparisons::hasLaterDigits(RangeMode::UpTo20));
    EXPECT_TRUE(comparisons::hasLaterDigits(RangeMode::UpTo100));
}

// Every question with its numbers counts once in its range, once in its band, and in a digits
// class where it has one; games kept before the numbers count nowhere.
TEST(Comparisons, FactsFromAFixture) {
    constexpr RangeMode hundred = RangeMode::UpTo100;
    // A timeout counts as a miss: 47 and 62 are asked three times in either order, with two wrong
    // answers and one timeout, and are expected as 3 missed of 3 asked.
    const std::vector<HistoryEntry> entries = {
        {"2026-12-24T14:00:00+09:00", historygames::game(RangeMode::UpTo20, 2)},
        played({
            asked(hundred, 47, 62, Outcome::Wrong, 3.0),
            asked(hundred, 62, 47, Outcome::Timeout, 10.0),
            asked(hundred, 42, 57, Outcome::Right, 2.0),
            asked(hundred, 57, 42, Outcome::Right, 4.0),
            asked(hundred, 42, 47, Outcome::Right, 3.0),
            asked(hundred, 10, 90, Outcome::Right, 1.0),
            asked(hundred, 19, 20, Outcome::Wrong, 2.5),
            asked(hundred, 30, 29, Outcome::Right, 2.0),
            asked(hundred, 100, 99, Outcome::Right, 1.5),
            asked(hundred, 62, 47, Outcome::Wrong, 3.5),
        }),
        played({
            asked(RangeMode::UpTo20, 3, 4, Outcome::Wrong),
            asked(RangeMode::UpTo20, 4, 3, Outcome::Timeout),
            asked(RangeMode::UpTo20, 5, 6, Outcome::Wrong),
            asked(RangeMode::UpTo20, 6, 5, Outcome::Right),
            asked(RangeMode::UpTo20, 5, 6, Outcome::Right),
            asked(RangeMode::UpTo20, 6, 5, Outcome::Wrong),
            asked(RangeMode::UpTo20, 7, 8, Outcome::Wrong),
            asked(RangeMode::UpTo20, 12, 20, Outcome::Right),
        }),
    };
    const comparisons::Facts facts = comparisons::gather(entries);
    // Three entries go in, but the one without numbers adds no game.
    EXPECT_EQ(facts.games, 2);
    EXPECT_EQ(facts.questions, 18);

    const struct {
        const char* name;
        comparisons::Tally tally;
        int questions, right, wrong, timeouts;
        // Only right answers enter the mean. Up to 100 they take 2, 4, 3, 1, 2 and 1.5 seconds,
        // 13.5 over 6; the timeout's 10 seconds are left out. With no right answer the mean is 0.
        double meanRightSeconds;
    } tallies[] = {
        {"up to 100", facts.ranges[1].all, 10, 6, 3, 1, 13.5 / 6},
        {"differing by 1 to 5", facts.ranges[1].bands[0], 4, 3, 1, 0, 6.5 / 3},
        {"differing by 6 to 15", facts.ranges[1].bands[1], 5, 2, 2, 1, 3.0},
        {"differing by 16 to 40", facts.ranges[1].bands[2], 0, 0, 0, 0, 0},
        {"differing by more", facts.ranges[1].bands[3], 1, 1, 0, 0, 1.0},
        {"later digits agree", facts.ranges[1].agree, 2, 2, 0, 0, 3.0},
        {"later digits mislead", facts.ranges[1].mislead, 5, 1, 3, 1, 2.0},
        {"up to 20", facts.ranges[0].all, 8, 3, 4, 1, 2.0},
        {"up to 20, differing by 1", facts.ranges[0].bands[0], 7, 2, 4, 1, 2.0},
        {"up to 20, differing by 9 or more", facts.ranges[0].bands[3], 0, 0, 0, 0, 0},
        {"up to 20 has no digits classes", facts.ranges[0].mislead, 0, 0, 0, 0, 0},
        {"three digits, never played", facts.ranges[2].all, 0, 0, 0, 0, 0},
    };
    for (const auto& t : tallies) {
        EXPECT_EQ(t.tally.questions, t.questions) << t.name;
        EXPECT_EQ(t.tally.right, t.right) << t.name;
        EXPECT_EQ(t.tally.wrong, t.wrong) << t.name;
        EXPECT_EQ(t.tally.timeouts, t.timeouts) << t.name;
        EXPECT_NEAR(t.tally.meanRightSeconds(), t.meanRightSeconds, 1e-9) << t.name;
    }
    EXPECT_EQ(facts.ranges[0].bands[2].questions, 1) << "12 and 20 differ by 8";

    // Either order is one pair; a pair missed once is left out.
    EXPECT_EQ(facts.mostMissed,
              (std::vector<comparisons::MissedPair>{{47, 62, 3, 3}, {3, 4, 2, 2}, {5, 6, 4, 2}}));
}

// Only the pairs missed most are listed, however many were missed twice.
TEST(Comparisons, MostMissedAreCut) {
    std::vector<QuestionResult> questions;
    for (int i = 0; i < 15; ++i) {
        // The last pair is missed three times and the other fourteen twice, so it must move from
        // the end of the input to the front of the list.
        for (int time = 0; time < 2 + (i == 14 ? 1 : 0); ++time) {
            questions.push_back(asked(RangeMode::ThreeDigits, 100 + i, 200 + i, Outcome::Wrong));
        }
    }
    const auto missed = comparisons::gather({played(questions)}).mostMissed;
    // Stops the test here if the size is wrong, since the lines below index into the list.
    ASSERT_EQ(missed.size(), comparisons::MostMissedShown);
    EXPECT_EQ(missed[0], (comparisons::MissedPair{114, 214, 3, 3}));
    EXPECT_EQ(missed[1], (comparisons::MissedPair{100, 200, 2, 2}));
    // After 114 come the ties from 100 up to 108, ten pairs in all; 109 to 113 are cut.
    EXPECT_EQ(missed.back().smaller, 108);
}
