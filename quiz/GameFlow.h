#pragma once

#include "quiz/GameClock.h"
#include "quiz/GameSummary.h"
#include "quiz/GameView.h"
#include "quiz/QuestionGenerator.h"
#include "quiz/WakeTimer.h"

#include <cstdint>

// One game of questions, run as states inside the host's event loop: a question waits for a press
// or its time limit, a judged answer shows for a one-second pause. Between the two the host's
// single-shot timer wakes the game, and a press while a question waits is judged at once.
class GameFlow {
public:
    enum class State { Idle, Asking, Showing };

    static constexpr int pauseMs = 1000;
    // The game as it is played: ten questions of ten seconds.
    static constexpr int gameQuestions = 10;
    static constexpr int gameAnswerSeconds = 10;

    GameFlow(GameView& view, GameClock& clock, QuestionGenerator& generator, WakeTimer& timer);

    void setRules(int questionCount, int answerLimitSeconds);

    // Starts a game; ignored while one runs, since a second game would share every field.
    void start();
    void answer(int index);
    void clockTick();
    // The host's timer fired.
    void wake();

    State state() const { return state_; }
    int correctCount() const { return correctCount_; }

private:
    void askQuestion();
    void waitForAnswer();
    void judge();
    void waitForPause();
    void finish();

    GameView& view_;
    GameClock& clock_;
    QuestionGenerator& generator_;
    WakeTimer& timer_;

    int questionCount_ = 10;
    int answerLimit_ = 10;
    State state_ = State::Idle;
    int questionIndex_ = 0;
    std::int16_t correctCount_ = 0;
    int largerIndex_ = 0;
    std::int16_t pickedIndex_ = -1;
    double gameStart_ = 0;
    double questionStart_ = 0;
    std::uint32_t pauseStart_ = 0;
    GameSummary summary_;
};
