/*
 * Checks that the two numbers of a question survive the way from a game into a line of the history
 * and back. Games are built by hand or played through GameFlow on a fake clock, written with
 * historyline::format(), and read again one line at a time with parse() or as a whole file with
 * readHistory(). The number columns may be missing altogether, so lines with and without them are
 * set side by side. Malformed lines are made by putting other number columns behind the older
 * ones.
 */
#include "fakes/FakeClock.h"
#include "fakes/FakeWakeTimer.h"
#include "fakes/HistoryGames.h"
#include "fakes/RecordingGameView.h"
#include "fakes/TempFolder.h"
#include "quiz/GameFlow.h"
#include "records/GameHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using historygames::game;

namespace {

const std::string oldHeader =
    "ended\tranges\tright\twrong\ttimeouts\tscore\tseconds\tperfect\tanswers\tanswer_seconds";
const std::string ended = "2026-12-25T14:00:00+09:00";

// `game` with the numbers of its questions, left first.
GameSummary withNumbers(GameSummary summary, const std::vector<std::pair<int, int>>& numbers) {
    // The pairs are used in turn and start over when they run out: with {3, 17} and {20, 0},
    // questions 0, 2 and 4 get 3 and 17, questions 1 and 3 get 20 and 0. The list must not be
    // empty, since its size is the divisor.
    for (std::size_t i = 0; i < summary.questions.size(); ++i) {
        const auto [left, right] = numbers[i % numbers.size()];
        summary.questions[i].numbers = Question{left, right, left < right ? 1 : 0};
    }
    return summary;
}

// Questions without numbers are passed over, so an empty result means that no question of the game
// has them.
std::vector<std::pair<int, int>> numbersOf(const GameSummary& summary) {
    std::vector<std::pair<int, int>> numbers;
    for (const QuestionResult& question : summary.questions) {
        if (question.numbers) {
            numbers.emplace_back(question.numbers->left, question.numbers->right);
        }
    }
    return numbers;
}

// What the parent's view reads of a history holding `bytes`.
HistoryRead readBytes(const std::string& bytes) {
    const TempFolder folder;
    TempFolder::write(folder / GameHistory::FileName, bytes);
    return readHistory(folder.path().string());
}

} // namespace

// The numbers follow the columns a line had before, which stay as they were, and read back.
TEST(HistoryNumbers, ComeAfterTheOldColumnsAndReadBack) {
    GameSummary mixed = withNumbers(game(RangeMode::UpTo20, 9, 1, 1.25), {{3, 17}, {20, 0}});
    // The second half moves to four digits, so the line has to name a range for each question. The
    // right numbers 1005 to 1009 all differ, so a change in their order would show in the text.
    for (std::size_t i = 5; i < 10; ++i) {
        mixed.questions[i].range = RangeMode::FourDigits;
        mixed.questions[i].numbers = Question{9999, 1000 + static_cast<int>(i), 0};
    }
    const HistoryEntry entry{ended, mixed};
    const std::string line = historyline::format(entry);
    GameSummary unnumbered = mixed;
    for (QuestionResult& question : unnumbered.questions) {
        question.numbers.reset();
    }
    const std::string before = historyline::format({ended, unnumbered});
    // The time stamp is 25 characters long, so the tab in front of the ranges sits at index 25.
    EXPECT_EQ(before.find("\tupto20,upto20,upto20,upto20,upto20,4digits"), 25u);
    EXPECT_EQ(line, before + "\t3,20,3,20,3,9999,9999,9999,9999,9999\t17,0,17,0,17,1005,1006,1007,"
                             "1008,1009");
    EXPECT_EQ(historyline::header(), oldHeader + "\tleft_numbers\tright_numbers");

    const auto back = historyline::parse(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(numbersOf(back->game), numbersOf(mixed));
    // The line has no column for the index of the larger number, so parse() has to work it out
    // from the pair: 3 and 17 give 1, 20 and 0 give 0.
    EXPECT_EQ(back->game.questions[0].numbers->largerIndex, 1);
    EXPECT_EQ(back->game.questions[1].numbers->largerIndex, 0);
    EXPECT_EQ(historyline::format(*back), line);

    // The longest line ten questions can make still reads: every range changed on the way, four
    // digits on both sides, the slowest times the line holds.
    GameSummary longest = withNumbers(game(RangeMode::UpTo100, 0, 10), {{9999, 9998}});
    for (std::size_t i = 0; i < 10; ++i) {
        longest.questions[i].range = i % 2 == 0 ? RangeMode::UpTo100 : RangeMode::FourDigits;
        longest.questions[i].seconds = 99999.99;
        // Replaces the pair set above in every question, because 9999 lies outside UpTo100 and
        // parse() would refuse the line; 100 is the widest number that range takes.
        longest.questions[i].numbers = i % 2 == 0 ? Question{100, 99, 0} : Question{9999, 9998, 0};
    }
    longest.seconds = 99999.99;
    const std::string full = historyline::format({ended, longest});
    EXPECT_LE(full.size(), historyline::MaxLength);
    EXPECT_TRUE(historyline::parse(full)) << full;
}

// A file begun before the numbers were kept, under its old header, goes on with lines that
// have them: every line reads, the old ones without numbers, and neither header is a game.
TEST(HistoryNumbers, OldLinesAndHeadersReadBesideNewOnes) {
    const std::string oldLine = historyline::format({ended, game(RangeMode::UpTo100, 8)});
    const std::string newLine = historyline::format(
        {ended, withNumbers(game(RangeMode::UpTo100, 7, 1), {{47, 62}, {100, 99}})});
    // Five lines make three games: the old header, an old line, a new line, the new header in the
    // middle of the file, and an old line ending in a carriage return and a line feed.
    const HistoryRead read = readBytes(oldHeader + "\n" + oldLine + "\n" + newLine + "\n" +
                                       historyline::header() + "\n" + oldLine + "\r\n");
    EXPECT_EQ(read.skipped, 0);
    ASSERT_EQ(read.entries.size(), 3u);
    EXPECT_TRUE(numbersOf(read.entries[0].game).empty());
    EXPECT_EQ(numbersOf(read.entries[1].game).size(), 10u);
    EXPECT_EQ(numbersOf(read.entries[1].game)[1], std::make_pair(100, 99));
    EXPECT_TRUE(numbersOf(read.entries[2].game).empty());
    EXPECT_EQ(read.entries[2].game.score, 80);
    // Written again, an old game stays an old line.
    EXPECT_EQ(historyline::format(read.entries[0]), oldLine);
}

// Numbers the game never writes make the whole line one that is passed over, as a torn line
// is; the lines around it still read.
TEST(HistoryNumbers, HostileOrTornNumbersSkipTheLine) {
    const std::string good =
        historyline::format({ended, withNumbers(game(RangeMode::UpTo20, 10), {{3, 7}})});
    const std::string oldColumns = good.substr(0, good.find("\t3,3,"));
    const std::string rights = "\t7,7,7,7,7,7,7,7,7,7";
    // Only the first left number varies, so a refusal can be put down to it: "3,3" makes eleven
    // numbers instead of ten, "7" makes a first pair of 7 and 7, and "21" is one more than UpTo20
    // allows.
    const auto lefts = [](const std::string& first) { return "\t" + first + ",3,3,3,3,3,3,3,3,3"; };
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"only the left numbers", oldColumns + lefts("3")},
        {"an empty column", oldColumns + "\t" + rights},
        {"a number missing", oldColumns + "\t3,3,3,3,3,3,3,3,3" + rights},
        {"a number too many", oldColumns + lefts("3,3") + rights},
        {"a number torn away", oldColumns + lefts("3") + "\t7,7,7,7,7,7,7,7,7,"},
        {"a column too many", good + "\t1"},
        {"a sign", oldColumns + lefts("+3") + rights},
        {"a negative number", oldColumns + lefts("-3") + rights},
        {"a leading zero", oldColumns + lefts("03") + rights},
        {"beyond the range", oldColumns + lefts("21") + rights},
        {"beyond any range", oldColumns + lefts("123456789012") + rights},
        {"the same number twice", oldColumns + lefts("7") + rights},
        {"a space", oldColumns + lefts(" 3") + rights},
        {"a letter", oldColumns + lefts("3a") + rights},
        {"a number in hexadecimal", oldColumns + lefts("0x3") + rights},
        {"binary garbage", oldColumns + lefts(std::string("\x00\xff", 2)) + rights},
        {"a long column of commas", oldColumns + "\t" + std::string(900, ',') + rights},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(historyline::parse(c.line)) << c.name;
        // The bad line stands between two good ones, so two games and one skipped line show that
        // reading went on after it.
        const HistoryRead read =
            readBytes(historyline::header() + "\n" + good + "\n" + c.line + "\n" + good + "\n");
        EXPECT_EQ(read.skipped, 1) << c.name;
        EXPECT_EQ(read.entries.size(), 2u) << c.name;
    }
    // Each range takes the numbers it asks and no others.
    const struct {
        RangeMode range;
        std::string lowest, highest, below, above;
    } bounds[] = {{RangeMode::UpTo20, "0", "20", "", "21"},
                  {RangeMode::UpTo100, "10", "100", "9", "101"},
                  {RangeMode::ThreeDigits, "100", "999", "99", "1000"},
                  {RangeMode::FourDigits, "1000", "9999", "999", "10000"}};
    for (const auto& b : bounds) {
        // The pair under test comes first, and the nine behind it are the lowest and highest
        // numbers of the range, which are accepted. For UpTo100, pairLine("9", "100") sets 9,10,10
        // and so on against ten times 100, so only the 9 can sink the line.
        const auto pairLine = [&](const std::string& left, const std::string& right) {
            std::string lefts = left;
            std::string rights = right;
            for (int i = 1; i < 10; ++i) {
                lefts += "," + b.lowest;
                rights += "," + b.highest;
            }
            return historyline::format({ended, game(b.range, 10)}) + "\t" + lefts + "\t" + rights;
        };
        EXPECT_TRUE(historyline::parse(pairLine(b.lowest, b.highest))) << b.lowest;
        EXPECT_TRUE(historyline::parse(pairLine(b.highest, b.lowest))) << b.highest;
        // UpTo20 begins at 0 and has no smaller number to try without a sign, so its `below` is
        // empty.
        if (!b.below.empty()) {
            EXPECT_FALSE(historyline::parse(pairLine(b.below, b.highest))) << b.below;
        }
        EXPECT_FALSE(historyline::parse(pairLine(b.lowest, b.above))) << b.above;
    }
}

// The game hands the history the numbers it showed, in every range, and the history keeps them
// within the length a line may have.
TEST(HistoryNumbers, TheGameKeepsTheNumbersItShowed) {
    FakeClock clock;
    FakeWakeTimer timer{clock};
    RecordingGameView view;
    QuestionGenerator generator{seededUniformSource(2026)};
    GameFlow flow{view, clock, generator, timer};
    flow.setRules(10, 10);
    // Answers after a second and a half, then lets the one-second pause run out.
    const auto answer = [&](int index) {
        clock.setMs(clock.ms() + 1500);
        flow.answer(index);
        ASSERT_TRUE(timer.due);
        clock.setMs(*timer.due);
        // Cleared before wake(), so that a due time set during wake() is kept. The assertion in
        // the next answer then proves that the timer was set anew and did not just keep an old
        // time.
        timer.due.reset();
        flow.wake();
    };
    for (const RangeMode range :
         {RangeMode::UpTo20, RangeMode::UpTo100, RangeMode::ThreeDigits, RangeMode::FourDigits}) {
        for (int round = 0; round < 20; ++round) {
            view.mode = range;
            // The calls are cleared so that the captions compared below belong to this game alone.
            // The finished games pile up instead, which is why the last of them is taken.
            view.calls.clear();
            flow.start();
            for (int q = 0; q < 10; ++q) {
                answer(q % 3 == 0 ? 0 : 1);
            }
            ASSERT_FALSE(view.finished.empty());
            const GameSummary summary = view.finished.back();
            std::vector<std::string> shown;
            std::vector<std::string> kept;
            for (const std::string& call : view.calls) {
                if (call.starts_with("caption")) {
                    shown.push_back(call);
                }
            }
            for (const QuestionResult& question : summary.questions) {
                ASSERT_TRUE(question.numbers);
                // Two captions for each question, left before right. Comparing the whole lists
                // asks for exactly these caption calls in the order of the questions, so one too
                // many would fail as well.
                kept.push_back("caption0 " + numberText(question.numbers->left));
                kept.push_back("caption1 " + numberText(question.numbers->right));
            }
            EXPECT_EQ(kept, shown);

            const std::string line = historyline::format({ended, summary});
            EXPECT_LE(line.size(), historyline::MaxLength);
            // A number the generator draws outside what parse() accepts for the range would fail
            // here, so the two have to agree on the bounds.
            const auto back = historyline::parse(line);
            ASSERT_TRUE(back) << line;
            EXPECT_EQ(numbersOf(back->game), numbersOf(summary));
        }
    }
}
