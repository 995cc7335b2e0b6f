#pragma once

#include "quiz/Colour.h"
#include "quiz/GameSummary.h"
#include "quiz/RangeMode.h"
#include "quiz/SoundCue.h"

#include <string>

// What the game does to the window, the sound and the records. Texts are UTF-8.
class GameView {
public:
    virtual ~GameView() = default;

    virtual void setMessage(const std::string& text) = 0;
    virtual void setQuestionNumber(const std::string& text) = 0;
    virtual void setAnswerCaption(int index, const std::string& text) = 0;
    virtual void setAnswerColour(int index, Colour colour) = 0;
    virtual void showCorrectMark(bool on) = 0;
    virtual void showWrongMark(bool on) = 0;
    virtual void setClockText(const std::string& text) = 0;
    virtual void setClockRunning(bool on) = 0;
    virtual RangeMode selectedMode() = 0;
    virtual void playCue(SoundCue cue) = 0;
    virtual void postPerfectTime(float seconds) = 0;
    virtual void clearHighlights() = 0;
    // After the end message and the end cue of a game that ran to its end; a view that keeps no
    // history has nothing to do.
    virtual void gameFinished(const GameSummary& game) { static_cast<void>(game); }
};
