/*
 * Runs a game as a state machine that moves only when called from outside: start asks the first
 * question, then answer and wake carry it on. Asking arms the timer for the limit; judging, after
 * a press or past that limit, shows the marks and arms it again for the pause. After the pause
 * comes the next question or the end. A wake reads the clock again instead of relying on the
 * timer, so an early one just arms it for the remainder. summary_ gains one entry a question and
 * goes to the view at the end.
 */
#include "quiz/GameFlow.h"

#include "quiz/ClockText.h"
#include "quiz/SignedText.h"

#include <cmath>

GameFlow::GameFlow(GameView& view, GameClock& clock, QuestionGenerator& generator, WakeTimer& timer)
    : view_(view), clock_(clock), generator_(generator), timer_(timer) {}

// Nothing is copied when a game starts, so a call during one changes it: the count is read after
// each pause, the limit at each wait.
void GameFlow::setRules(int questionCount, int answerLimitSeconds) {
    questionCount_ = questionCount;
    answerLimit_ = answerLimitSeconds;
}

void GameFlow::start() {
    if (state_ != State::Idle) {
        return;
    }
    view_.setMessage("");
    view_.playCue(SoundCue::StartCue);
    correctCount_ = 0;
    view_.setClockRunning(true);
    gameStart_ = clock_.now();
    questionIndex_ = 0;
    summary_ = GameSummary{};
    askQuestion();
}

void GameFlow::askQuestion() {
    view_.setAnswerColour(0, Colour::Yellow);
    view_.setAnswerColour(1, Colour::Yellow);
    view_.setQuestionNumber("（" + signedText(questionIndex_ + 1) + " ）");
    const RangeMode mode = view_.selectedMode();
    const Question q = generator_.generate(mode);
    // The entry goes in as a timeout of 0 seconds; judge overwrites both in the last entry, so it
    // must be added before any judging.
    summary_.questions.push_back({mode, QuestionResult::Outcome::Timeout, 0, q});
    view_.setAnswerCaption(0, numberText(q.left));
    view_.setAnswerCaption(1, numberText(q.right));
    largerIndex_ = q.largerIndex;
    pickedIndex_ = -1;
    view_.showCorrectMark(false);
    view_.showWrongMark(false);
    questionStart_ = clock_.now();
    state_ = State::Asking;
    waitForAnswer();
}

// With a limit of 10 and 9.9995 seconds gone, floor(0.5) + 1 asks for 1 ms, so the wait is never
// zero.
void GameFlow::waitForAnswer() {
    const double elapsed = clock_.now() - questionStart_;
    if (elapsed > answerLimit_) {
        judge();
        return;
    }
    // One millisecond past the limit, since the limit itself is not yet a timeout.
    timer_.wakeAfter(static_cast<int>(std::floor((answerLimit_ - elapsed) * 1000)) + 1);
}

void GameFlow::answer(int index) {
    // Only a waiting question looks at a press, and it judges it at once; a press at any other
    // moment is forgotten when the next question resets its pick.
    pickedIndex_ = static_cast<std::int16_t>(index);
    if (state_ == State::Asking) {
        judge();
    }
}

void GameFlow::judge() {
    QuestionResult& result = summary_.questions.back();
    result.seconds = clock_.now() - questionStart_;
    // A pick still at -1 means that the limit, not a press, led here.
    result.outcome = pickedIndex_ == largerIndex_ ? QuestionResult::Outcome::Right
                     : pickedIndex_ == -1         ? QuestionResult::Outcome::Timeout
                                                  : QuestionResult::Outcome::Wrong;
    if (pickedIndex_ == largerIndex_) {
        view_.showCorrectMark(true);
        ++correctCount_;
        view_.setAnswerColour(largerIndex_, Colour::LightCyan);
        view_.playCue(SoundCue::CorrectCue);
    } else {
        view_.showWrongMark(true);
        if (pickedIndex_ != -1) {
            view_.setAnswerColour(pickedIndex_, Colour::LightMagenta);
        }
        view_.playCue(SoundCue::WrongCue);
    }
    state_ = State::Showing;
    pauseStart_ = clock_.tickMs();
    timer_.wakeAfter(pauseMs);
}

void GameFlow::waitForPause() {
    // Unsigned subtraction survives a wrap of the counter: from 4294967000 to 704 is 1000 ms.
    const std::uint32_t elapsed = clock_.tickMs() - pauseStart_;
    if (elapsed < static_cast<std::uint32_t>(pauseMs)) {
        timer_.wakeAfter(pauseMs - static_cast<int>(elapsed));
        return;
    }
    if (++questionIndex_ < questionCount_) {
        askQuestion();
    } else {
        finish();
    }
}

void GameFlow::wake() {
    switch (state_) {
    case State::Idle:
        break;
    case State::Asking:
        waitForAnswer();
        break;
    case State::Showing:
        waitForPause();
        break;
    }
}

void GameFlow::finish() {
    state_ = State::Idle;
    view_.setClockRunning(false);
    // The summary gets the score rounded, the message unrounded: 2 of 3 right gives 67 and
    // 66.66666666666667.
    const double score = static_cast<double>(correctCount_) * 100 / questionCount_;
    summary_.perfect = correctCount_ == questionCount_;
    summary_.score = static_cast<int>(std::lround(score));
    if (summary_.perfect) {
        view_.setMessage("１００てん　おめでとう！");
        // Narrowed once, so that the summary and the posted time hold the same value.
        const auto finalTime = static_cast<float>(clock_.now() - gameStart_);
        summary_.seconds = finalTime;
        view_.postPerfectTime(finalTime);
        view_.playCue(SoundCue::PerfectCue);
    } else {
        view_.setMessage("ざんねん " + signedText(score) + "てん がんばろう！");
        summary_.seconds = clock_.now() - gameStart_;
        view_.clearHighlights();
        view_.playCue(SoundCue::NotPerfectCue);
    }
    view_.gameFinished(summary_);
}

void GameFlow::clockTick() {
    view_.setClockText(clockText(roundSeconds(static_cast<float>(clock_.now() - gameStart_))));
}
