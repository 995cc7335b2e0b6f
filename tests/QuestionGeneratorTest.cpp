#include "quiz/QuestionGenerator.h"
#include "fakes/ScriptedSource.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace {

struct DrawCase {
    const char* name;
    RangeMode mode;
    std::vector<double> draws;
    int left;
    int right;
};

// Every pattern row of every range, with a repeat of the second number where the row has one.
const DrawCase drawCases[] = {
    {"20", RangeMode::UpTo20, {pick(0, 21), pick(0, 21), pick(20, 21)}, 0, 20},
    {"100 p0", RangeMode::UpTo100, {pick(0, 10), pick(5, 91), pick(5, 91), pick(90, 91)}, 15, 100},
    {"100 p1", RangeMode::UpTo100, {pick(1, 10), pick(80, 81)}, 90, 100},
    {"100 p2", RangeMode::UpTo100, {pick(2, 10), pick(0, 81)}, 10, 20},
    {"100 p3", RangeMode::UpTo100, {pick(3, 10), pick(80, 81)}, 100, 90},
    {"100 p4", RangeMode::UpTo100, {pick(4, 10), pick(0, 81)}, 20, 10},
    {"100 p5",
     RangeMode::UpTo100,
     {pick(5, 10), pick(3, 9), pick(0, 9), pick(0, 9), pick(8, 9)},
     41,
     49},
    {"100 p6", RangeMode::UpTo100, {pick(6, 10), pick(8, 9), pick(4, 9), pick(2, 9)}, 95, 93},
    {"100 p7", RangeMode::UpTo100, {pick(7, 10), pick(0, 9), pick(1, 9), pick(0, 9)}, 12, 11},
    {"100 p8", RangeMode::UpTo100, {pick(8, 10), pick(8, 9)}, 100, 99},
    {"100 p9", RangeMode::UpTo100, {pick(9, 10), pick(8, 9)}, 99, 100},
    {"3 p0",
     RangeMode::ThreeDigits,
     {pick(0, 10), pick(135, 900), pick(135, 900), pick(0, 900)},
     235,
     100},
    {"3 p1", RangeMode::ThreeDigits, {pick(1, 10), pick(899, 900), pick(118, 900)}, 999, 218},
    {"3 p2", RangeMode::ThreeDigits, {pick(2, 10), pick(135, 800)}, 235, 335},
    {"3 p3", RangeMode::ThreeDigits, {pick(3, 10), pick(135, 800)}, 335, 235},
    {"3 p4",
     RangeMode::ThreeDigits,
     {pick(4, 10), pick(2, 9), pick(0, 100), pick(0, 100), pick(99, 100)},
     300,
     399},
    {"3 p5",
     RangeMode::ThreeDigits,
     {pick(5, 10), pick(0, 9), pick(7, 100), pick(6, 100)},
     107,
     106},
    {"3 p6",
     RangeMode::ThreeDigits,
     {pick(6, 10), pick(8, 9), pick(50, 100), pick(51, 100)},
     950,
     951},
    {"3 p7",
     RangeMode::ThreeDigits,
     {pick(7, 10), pick(13, 90), pick(5, 10), pick(5, 10), pick(0, 10)},
     235,
     230},
    {"3 p8",
     RangeMode::ThreeDigits,
     {pick(8, 10), pick(0, 90), pick(0, 10), pick(9, 10)},
     100,
     109},
    {"3 p9",
     RangeMode::ThreeDigits,
     {pick(9, 10), pick(89, 90), pick(9, 10), pick(8, 10)},
     999,
     998},
    {"4 p0", RangeMode::FourDigits, {pick(0, 10), pick(3600, 9000), pick(3298, 9000)}, 4600, 4298},
    {"4 p1",
     RangeMode::FourDigits,
     {pick(1, 10), pick(0, 9000), pick(0, 9000), pick(8999, 9000)},
     1000,
     9999},
    {"4 p2", RangeMode::FourDigits, {pick(2, 10), pick(7999, 8000)}, 8999, 9999},
    {"4 p3", RangeMode::FourDigits, {pick(3, 10), pick(0, 8000)}, 2000, 1000},
    {"4 p4",
     RangeMode::FourDigits,
     {pick(4, 10), pick(4, 9), pick(7, 1000), pick(7, 1000), pick(8, 1000)},
     5007,
     5008},
    {"4 p5",
     RangeMode::FourDigits,
     {pick(5, 10), pick(8, 9), pick(999, 1000), pick(0, 1000)},
     9999,
     9000},
    {"4 p6",
     RangeMode::FourDigits,
     {pick(6, 10), pick(36, 90), pick(0, 100), pick(99, 100)},
     4600,
     4699},
    {"4 p7",
     RangeMode::FourDigits,
     {pick(7, 10), pick(0, 90), pick(1, 100), pick(1, 100), pick(0, 100)},
     1001,
     1000},
    {"4 p8",
     RangeMode::FourDigits,
     {pick(8, 10), pick(329, 900), pick(8, 10), pick(8, 10), pick(9, 10)},
     4298,
     4299},
    {"4 p9",
     RangeMode::FourDigits,
     {pick(9, 10), pick(899, 900), pick(0, 10), pick(1, 10)},
     9990,
     9991},
};

} // namespace

TEST(QuestionGenerator, ScriptedDrawsGiveEveryPatternInOrder) {
    for (const DrawCase& c : drawCases) {
        ScriptedSource source(c.draws);
        QuestionGenerator generator(std::ref(source));
        const Question q = generator.generate(c.mode);
        EXPECT_EQ(q.left, c.left) << c.name;
        EXPECT_EQ(q.right, c.right) << c.name;
        EXPECT_EQ(q.largerIndex, c.left < c.right ? 1 : 0) << c.name;
        EXPECT_EQ(source.remaining(), 0u) << c.name << ": every scripted draw is used";
    }
}

TEST(QuestionGenerator, SeededDrawsKeepEveryRangeAndPatternShare) {
    std::mt19937_64 engine(20261222);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const struct {
        RangeMode mode;
        int low;
        int high;
    } ranges[] = {{RangeMode::UpTo20, 0, 20},
                  {RangeMode::UpTo100, 10, 100},
                  {RangeMode::ThreeDigits, 100, 999},
                  {RangeMode::FourDigits, 1000, 9999}};
    constexpr int rounds = 20000;
    for (const auto& r : ranges) {
        std::array<int, 10> patterns{};
        bool firstDraw = true;
        QuestionGenerator generator([&] {
            const double value = unit(engine);
            if (firstDraw) {
                ++patterns[static_cast<int>(value * 10)];
                firstDraw = false;
            }
            return value;
        });
        for (int i = 0; i < rounds; ++i) {
            firstDraw = true;
            const Question q = generator.generate(r.mode);
            ASSERT_GE(q.left, r.low);
            ASSERT_LE(q.left, r.high);
            ASSERT_GE(q.right, r.low);
            ASSERT_LE(q.right, r.high);
            ASSERT_NE(q.left, q.right);
            ASSERT_EQ(q.largerIndex, q.left < q.right ? 1 : 0);
        }
        if (r.mode != RangeMode::UpTo20) {
            for (const int count : patterns) {
                EXPECT_NEAR(count, rounds / 10, rounds / 50);
            }
        }
    }
}

TEST(NumberText, UsesFullWidthDigitsAndPadsSmallNumbers) {
    EXPECT_EQ(numberText(0), "　０");
    EXPECT_EQ(numberText(9), "　９");
    EXPECT_EQ(numberText(12), "１２");
    EXPECT_EQ(numberText(100), "１００");
    EXPECT_EQ(numberText(4600), "４６００");
}
