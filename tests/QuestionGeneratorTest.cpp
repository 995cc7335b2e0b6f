/*
 * Checks the question generator from two sides, then the text of its numbers. Scripted draws fix
 * the source of chance, so each table row must give one exact pair and use up its draws. Seeded
 * random draws then run through the same generate() in bulk; shapeOf() sorts the pairs into
 * families by their numbers alone, and the counts are compared with the shares expected of the
 * patterns. The first test shows that each pattern is built correctly, the second that patterns
 * come up as often as they should.
 */
#include "quiz/QuestionGenerator.h"
#include "fakes/ScriptedSource.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

// One scripted question. Except in the range up to 20, the first draw picks the pattern out of ten
// and the rest pick numbers counted from the lowest allowed. In "3 p2", pattern 2 and draw 135
// give 100 + 135 = 235 and its partner 335. In "100 p0", draw 5 gives 15, the second 5 repeats it
// and is drawn again, and 90 gives 100.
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
        // Passed by reference, so that the generator uses up this very source and remaining()
        // below tells what it left.
        QuestionGenerator generator(std::ref(source));
        const Question q = generator.generate(c.mode);
        EXPECT_EQ(q.left, c.left) << c.name;
        EXPECT_EQ(q.right, c.right) << c.name;
        // The index is 0 for the left number and 1 for the right.
        EXPECT_EQ(q.largerIndex, c.left < c.right ? 1 : 0) << c.name;
        // Nothing left over shows that a repeated number was drawn again. Without this, a
        // generator that stopped drawing early could still match a pair by luck.
        EXPECT_EQ(source.remaining(), 0u) << c.name << ": every scripted draw is used";
    }
}

namespace {

// The family of pairs that a pair's shape belongs to, told from the numbers alone.
enum class Shape { Unrelated, PlusStep, MinusStep, SameLead1, SameLead2, SameLead3, Down1, Up1 };

// The step families are tested first, then the shared digits. Pairs that an unrelated pattern
// makes by chance land in the same family as those made on purpose, which the expected shares
// allow for. The range up to 20 has no families to compare, so what it gets here isn't used.
Shape shapeOf(RangeMode mode, int left, int right) {
    // The step is the place value of the leading digit, except up to 100, where it is ten.
    const int step = mode == RangeMode::UpTo100 ? 10 : mode == RangeMode::ThreeDigits ? 100 : 1000;
    if (right == left + step) {
        return Shape::PlusStep;
    }
    if (left == right + step) {
        return Shape::MinusStep;
    }
    if (mode == RangeMode::UpTo100) {
        // A round ten followed by the number just below it, as in 100 and 99; the next check is
        // the mirror of this, 99 and 100.
        if (left % 10 == 0 && right == left - 1) {
            return Shape::Down1;
        }
        if (right % 10 == 0 && left == right - 1) {
            return Shape::Up1;
        }
        // Ones of zero are left out, because the same-tens patterns use ones from 1 to 9: 95 and
        // 93 belong here, 10 and 12 don't.
        return left / 10 == right / 10 && left % 10 != 0 && right % 10 != 0 ? Shape::SameLead1
                                                                            : Shape::Unrelated;
    }
    // Leading digits shared: one, two or (four digits only) three of them.
    const int digits = mode == RangeMode::ThreeDigits ? 3 : 4;
    int shared = 0;
    // Compares ever longer leading parts until they differ. 4600 and 4298 agree in 4 but not in 46
    // and 42, so one digit is shared; 4298 and 4299 agree in 4, 42 and 429, so three are. `d`
    // stops before the last digit, which keeps `shared` at 3 or less and inside the table below.
    for (int d = digits - 1, place = step; d > 0 && left / place == right / place; --d) {
        ++shared;
        place /= 10;
    }
    constexpr Shape byShared[] = {Shape::Unrelated, Shape::SameLead1, Shape::SameLead2,
                                  Shape::SameLead3};
    return byShared[shared];
}

} // namespace

// Over many seeded draws, every pair lies in its range, and the pairs fall into the families of
// the pattern tables at their shares: each pattern has its tenth, and the unrelated patterns add
// a little to the other families by chance, as worked out beside each share.
TEST(QuestionGenerator, SeededDrawsKeepEveryRangeAndPatternShare) {
    // A fixed seed makes failures repeatable. The ranges draw from this one engine in turn, so
    // changing their order or the number of rounds changes the pairs of those that follow.
    std::mt19937_64 engine(20261222);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    using S = Shape;
    // Unrelated pairs have no entry, so the shares don't add up to 1. With four digits, the
    // patterns that share one digit share a second one time in ten: the families come to 0.18 +
    // 0.02 = 0.2 for one digit, 0.18 + 0.018 + 0.002 = 0.2 for two and 0.222 for three.
    const struct {
        RangeMode mode;
        int low;
        int high;
        std::vector<std::pair<Shape, double>> shares;
    } ranges[] = {
        {RangeMode::UpTo20, 0, 20, {}},
        // Pattern 0 gives the same tens with ones 1 to 9 about 9 % of its tenth.
        {RangeMode::UpTo100,
         10,
         100,
         {{S::PlusStep, 0.2},
          {S::MinusStep, 0.2},
          {S::SameLead1, 0.309},
          {S::Down1, 0.1},
          {S::Up1, 0.1}}},
        // The same hundreds take one in ten same-tens pairs of patterns 4 to 6; patterns 0 and 1
        // share the hundreds one time in nine.
        {RangeMode::ThreeDigits,
         100,
         999,
         {{S::PlusStep, 0.1},
          {S::MinusStep, 0.1},
          {S::SameLead1, 0.3 * 0.9 + 0.2 / 9 * 0.9},
          {S::SameLead2, 0.3 + 0.03 + 0.2 / 90}}},
        {RangeMode::FourDigits,
         1000,
         9999,
         {{S::PlusStep, 0.1},
          {S::MinusStep, 0.1},
          {S::SameLead1, 0.2 * 0.9 + 0.2 / 9 * 0.9},
          {S::SameLead2, 0.2 * 0.9 + 0.2 * 0.09 + 0.2 / 90 * 0.9},
          {S::SameLead3, 0.2 + 0.02 + 0.002}}},
    };
    // With 40000 pairs, a share near a third has a standard deviation of about 0.0024, so the
    // tolerance of 0.012 is some five times that. Fewer rounds would need a wider tolerance.
    constexpr int rounds = 40000;
    for (const auto& r : ranges) {
        std::map<Shape, int> counts;
        QuestionGenerator generator([&] { return unit(engine); });
        for (int i = 0; i < rounds; ++i) {
            const Question q = generator.generate(r.mode);
            ASSERT_GE(q.left, r.low);
            ASSERT_LE(q.left, r.high);
            ASSERT_GE(q.right, r.low);
            ASSERT_LE(q.right, r.high);
            // Equal numbers would leave no right answer to the question.
            ASSERT_NE(q.left, q.right);
            ASSERT_EQ(q.largerIndex, q.left < q.right ? 1 : 0);
            ++counts[shapeOf(r.mode, q.left, q.right)];
        }
        for (const auto& [shape, share] : r.shares) {
            // A family that never came up is created here with a count of 0, so it fails the
            // comparison like any other wrong share.
            EXPECT_NEAR(static_cast<double>(counts[shape]) / rounds, share, 0.012)
                << "range " << r.low << "-" << r.high << ", family " << static_cast<int>(shape);
        }
    }
}

// Below ten, a full-width space takes the place of the tens, so 9 and 10 are equally wide. Longer
// numbers get no padding.
TEST(NumberText, UsesFullWidthDigitsAndPadsSmallNumbers) {
    EXPECT_EQ(numberText(0), "　０");
    EXPECT_EQ(numberText(9), "　９");
    EXPECT_EQ(numberText(10), "１０");
    EXPECT_EQ(numberText(12), "１２");
    EXPECT_EQ(numberText(100), "１００");
    EXPECT_EQ(numberText(4600), "４６００");
}
