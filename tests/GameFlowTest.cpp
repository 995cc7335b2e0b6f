/*
 * Tests the rules of a game without a window: GameFlow runs on a clock and a wake timer moved by
 * hand, draws its numbers from a script, and reports to a view that logs its calls as strings. A
 * test scripts the questions, starts the flow, then alternates advance and answer and compares the
 * log with the expected calls. Because advance fires the timer at the exact millisecond it is due,
 * limits and pauses can be checked to one millisecond. The numbers for a question must be in the
 * source before the moment that asks it.
 */
#include "quiz/GameFlow.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeWakeTimer.h"
#include "fakes/RecordingGameView.h"
#include "fakes/ScriptedSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

class Game : public ::testing::Test {
protected:
    // Ten questions a game, with a limit of ten seconds for each.
    Game() { flow.setRules(10, 10); }

    // Scripts the pairs of the next questions in the 0-to-20 range.
    void pairs(const std::vector<std::pair<int, int>>& list) {
        // A question takes two draws, left number first. The range 0 to 20 has 21 possible values,
        // hence the 21.
        for (const auto& [left, right] : list) {
            source.push({pick(left, 21), pick(right, 21)});
        }
    }
    // Moves the clock, firing the wake timer at each moment it is due.
    void advance(std::int64_t ms) {
        // The end is fixed first, because the loop moves the clock itself. One advance can cover
        // several wakes, such as a timeout and then the end of the pause after it.
        const std::int64_t target = clock.ms() + ms;
        while (timer.due && *timer.due <= target) {
            clock.setMs(*timer.due);
            // Cleared before the wake, since wake() may set a new moment that must survive. Left
            // in place, an old moment would keep the loop going for good when wake() sets none.
            timer.due.reset();
            flow.wake();
        }
        clock.setMs(target);
    }
    // Plays a game of ten questions, each answered after `thinkMs` with the given button, or not
    // at all with -1. Left is always 3 and right 7, so 1 is the right answer.
    void playGame(const std::vector<int>& presses, std::int64_t thinkMs = 2000) {
        pairs(std::vector<std::pair<int, int>>(10, {3, 7}));
        flow.start();
        for (const int press : presses) {
            advance(thinkMs);
            if (press >= 0) {
                flow.answer(press);
            }
            // A pressed question needs just its one-second pause. An unanswered one runs out at
            // 10001 ms and its pause ends at 11001; with the default 2000 already spent, 11000
            // more goes past both.
            advance(press >= 0 ? 1000 : 11000);
        }
    }
    // Takes an index, not an iterator, because the log grows between the mark and the call and may
    // move in memory.
    std::vector<std::string> callsFrom(std::size_t first) const {
        return {view.calls.begin() + static_cast<std::ptrdiff_t>(first), view.calls.end()};
    }
    // Searches the whole log, so an entry from earlier in the test counts as well.
    bool called(const std::string& call) const {
        return std::find(view.calls.begin(), view.calls.end(), call) != view.calls.end();
    }

    // The order matters: members are built from top to bottom, and the timer, the generator and
    // the flow are given references to the ones above them.
    FakeClock clock;
    FakeWakeTimer timer{clock};
    RecordingGameView view;
    ScriptedSource source;
    QuestionGenerator generator{std::ref(source)};
    GameFlow flow{view, clock, generator, timer};
};

TEST_F(Game, OneQuestionRunsItsStepsInOrder) {
    pairs({{12, 9}});
    flow.start();
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"message", "cue start", "timer on", "colour0 yellow",
                                        "colour1 yellow", "number （ 1 ）", "mode", "caption0 １２",
                                        "caption1 　９", "circle off", "cross off"}));
    EXPECT_EQ(flow.state(), GameFlow::State::Asking);
    const std::size_t before = view.calls.size();
    advance(3000);
    // 12 is on the left and 9 on the right, so button 0 is the larger number and the right answer.
    flow.answer(0);
    EXPECT_EQ(callsFrom(before),
              (std::vector<std::string>{"circle on", "colour0 cyan", "cue correct"}));
    EXPECT_EQ(flow.state(), GameFlow::State::Showing);
    // The second question is scripted now, before the pause ends, because that wake draws its
    // numbers.
    pairs({{4, 5}});
    const std::size_t judged = view.calls.size();
    advance(999);
    EXPECT_EQ(view.calls.size(), judged) << "the pause lasts a whole second";
    advance(1);
    EXPECT_EQ(callsFrom(judged), (std::vector<std::string>{
                                     "colour0 yellow", "colour1 yellow", "number （ 2 ）", "mode",
                                     "caption0 　４", "caption1 　５", "circle off", "cross off"}));
}

TEST_F(Game, PerfectGamePostsItsTimeWithThePauses) {
    playGame(std::vector<int>(10, 1));
    EXPECT_EQ(flow.state(), GameFlow::State::Idle);
    ASSERT_EQ(view.posted.size(), 1u);
    // Ten questions of 2 seconds plus ten pauses of 1 second make 30; the pause after the last
    // question counts too.
    EXPECT_FLOAT_EQ(view.posted[0], 30.0f);
    EXPECT_EQ(flow.correctCount(), 10);
    const std::vector<std::string> tail(view.calls.end() - 5, view.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"timer off", "message １００てん　おめでとう！",
                                              "post " + std::to_string(30.0f), "cue perfect",
                                              "finished"}));
    EXPECT_FALSE(called("clear"));
    ASSERT_EQ(view.finished.size(), 1u);
    EXPECT_TRUE(view.finished[0].perfect);
    EXPECT_EQ(view.finished[0].score, 100);
    EXPECT_DOUBLE_EQ(view.finished[0].seconds, 30.0);
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "number （ 10 ）"), 1);
}

TEST_F(Game, ImperfectGamesShowTheScoreAndClearHighlights) {
    const struct {
        int right;
        const char* message;
    } cases[] = {{9, "message ざんねん  90てん がんばろう！"},
                 {7, "message ざんねん  70てん がんばろう！"},
                 {0, "message ざんねん  0てん がんばろう！"}};
    for (const auto& c : cases) {
        // The log is cleared so that the checks below see this game alone. The flow is kept on
        // purpose: the second round must count 7 right answers, not 16, so start() has to begin
        // the count afresh.
        view.calls.clear();
        std::vector<int> presses(10, 0);
        std::fill_n(presses.begin(), c.right, 1);
        playGame(presses);
        EXPECT_EQ(flow.correctCount(), c.right);
        const std::vector<std::string> tail(view.calls.end() - 5, view.calls.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"timer off", c.message, "clear", "cue notperfect",
                                                  "finished"}));
        EXPECT_EQ(view.finished.back().score, c.right * 10);
        EXPECT_FALSE(view.finished.back().perfect);
        EXPECT_TRUE(view.posted.empty());
        EXPECT_TRUE(called("colour0 magenta")) << "a wrong press colours its button";
    }
}

TEST_F(Game, TimeoutComesOnlyAfterMoreThanTenSeconds) {
    pairs({{3, 7}});
    flow.start();
    const std::size_t before = view.calls.size();
    advance(10000);
    EXPECT_EQ(flow.state(), GameFlow::State::Asking) << "exactly ten seconds is not a timeout";
    EXPECT_EQ(view.calls.size(), before);
    advance(1);
    EXPECT_EQ(callsFrom(before), (std::vector<std::string>{"cross on", "cue wrong"}));
    EXPECT_EQ(flow.state(), GameFlow::State::Showing);
}

TEST_F(Game, TimerFiringEarlyIsCheckedAgain) {
    pairs({{3, 7}});
    flow.start();
    ASSERT_TRUE(timer.due);
    // Five milliseconds early, with wake() called directly because advance() never wakes before
    // the due time. The 6 ms added later end one past that first due moment.
    clock.setMs(*timer.due - 5);
    flow.wake();
    EXPECT_EQ(flow.state(), GameFlow::State::Asking);
    ASSERT_TRUE(timer.due) << "an early wake asks to be woken again";
    EXPECT_GT(*timer.due, clock.ms());
    advance(6);
    EXPECT_EQ(flow.state(), GameFlow::State::Showing);
}

TEST_F(Game, PressDuringThePauseDoesNotCountForTheNextQuestion) {
    pairs({{3, 7}, {3, 7}});
    flow.start();
    flow.answer(1);
    advance(500);
    // This press falls in the middle of the pause. Had it been kept, the second question, whose
    // right answer is also 1, would be judged at once and the count would be 2.
    flow.answer(1);
    advance(500);
    ASSERT_EQ(flow.state(), GameFlow::State::Asking);
    const std::size_t before = view.calls.size();
    advance(5000);
    EXPECT_EQ(view.calls.size(), before) << "the second question still waits";
    EXPECT_EQ(flow.correctCount(), 1);
}

TEST_F(Game, RangeChangeAppliesFromTheNextQuestion) {
    pairs({{3, 7}});
    flow.start();
    // Changed while the first question is still open. The flow asks the view for its mode as it
    // puts each question, so the new range first shows after the pause.
    view.mode = RangeMode::FourDigits;
    flow.answer(0);
    source.push({pick(3, 10), pick(0, 8000)});
    advance(1000);
    EXPECT_EQ(view.calls.back(), "cross off");
    EXPECT_TRUE(called("caption0 ２０００"));
    EXPECT_TRUE(called("caption1 １０００"));
    flow.answer(0);
    // The first answer was wrong and brought the cross, so a "circle on" in the log can only come
    // from this second one.
    EXPECT_TRUE(called("circle on")) << "2000 on the left is the larger";
}

TEST_F(Game, ClockShowsRoundedSecondsSinceStart) {
    pairs({{3, 7}});
    clock.setMs(1000);
    flow.start();
    // The game starts at 1000 ms, so the readings are 0.2, 2.5, 3.5 and 65 seconds. Halves go to
    // the even number: 2.5 shows as 0:02 and 3.5 as 0:04.
    const struct {
        std::int64_t at;
        const char* text;
    } ticks[] = {
        {1200, "clock 0:00"}, {3500, "clock 0:02"}, {4500, "clock 0:04"}, {66000, "clock 1:05"}};
    for (const auto& t : ticks) {
        // The clock is set directly, not through advance(), so the question does not time out on
        // the way to 66 seconds.
        clock.setMs(t.at);
        flow.clockTick();
        EXPECT_EQ(view.calls.back(), t.text);
    }
}

TEST_F(Game, StartDuringAGameIsIgnored) {
    pairs({{3, 7}});
    flow.start();
    const std::size_t before = view.calls.size();
    flow.start();
    advance(500);
    flow.start();
    EXPECT_EQ(view.calls.size(), before);
    // One pair was scripted and one was used: a second start that took effect would have needed
    // more numbers.
    EXPECT_EQ(source.remaining(), 0u);
}

} // namespace

// What the history keeps of a game: each question's range as it was asked, how it went and how
// long it took, and the clock at the end, reported only once the last question is over.
TEST_F(Game, FinishedGameSummaryHoldsEveryQuestion) {
    flow.setRules(4, 10);
    // Three of the four questions are scripted here; the fourth comes from another range and is
    // scripted after the change.
    pairs({{3, 7}, {3, 7}, {3, 7}});
    flow.start();
    advance(1500);
    flow.answer(1);
    advance(1000);
    advance(2500);
    flow.answer(0);
    advance(1000);
    // The third question is already on screen, so it must still be recorded as UpTo20 although it
    // ends after the change.
    view.mode = RangeMode::UpTo100;
    source.push({pick(0, 10), pick(10, 91), pick(40, 91)});
    // Covers the timeout at 10001 ms and the full pause, so the fourth question is asked exactly
    // at the end and its 0.8 seconds start from there.
    advance(11001);
    advance(800);
    flow.answer(1);
    EXPECT_TRUE(view.finished.empty()) << "reported before the last pause";
    advance(1000);
    ASSERT_EQ(view.finished.size(), 1u);
    const GameSummary& game = view.finished[0];
    using Outcome = QuestionResult::Outcome;
    const struct {
        RangeMode range;
        Outcome outcome;
        double seconds;
    } expected[] = {{RangeMode::UpTo20, Outcome::Right, 1.5},
                    {RangeMode::UpTo20, Outcome::Wrong, 2.5},
                    {RangeMode::UpTo20, Outcome::Timeout, 10.001},
                    {RangeMode::UpTo100, Outcome::Right, 0.8}};
    // A wrong length stops the test here, before the loop could read past the end of expected.
    ASSERT_EQ(game.questions.size(), std::size(expected));
    for (std::size_t i = 0; i < game.questions.size(); ++i) {
        EXPECT_EQ(game.questions[i].range, expected[i].range) << i;
        EXPECT_EQ(game.questions[i].outcome, expected[i].outcome) << i;
        EXPECT_NEAR(game.questions[i].seconds, expected[i].seconds, 1e-9) << i;
    }
    // Two right out of four: the score is a share of 100, not ten points an answer.
    EXPECT_EQ(game.score, 50);
    EXPECT_FALSE(game.perfect);
    // The sum is 18.801 seconds, with a one-second pause after each of the four questions, whereas
    // the times kept per question leave the pauses out.
    EXPECT_NEAR(game.seconds, 1.5 + 1 + 2.5 + 1 + 10.001 + 1 + 0.8 + 1, 1e-9);
}
