#pragma once

#include "quiz/GameClock.h"
#include "quiz/GameFlow.h"
#include "quiz/GameView.h"
#include "quiz/QuestionGenerator.h"
#include "quiz/WakeTimer.h"
#include "records/BestRecord.h"
#include "records/ResultPosting.h"

#include <cstdint>
#include <string>

// The game of the browser edition: the same flow, records and posting as the desktop's window
// holds, acting on the page through its imports.
class BrowserGame : private GameView, private GameClock, private WakeTimer {
public:
    explicit BrowserGame(std::uint64_t seed);

    // Shows the record kept in the page's storage and today's five afresh.
    void load(const std::string& recordBytes);
    // Another tab kept a better best: it is the record from now on, and no best of this tab's.
    void reload(const std::string& recordBytes);
    void erase();
    // Today's five as the page's history holds them: a perfect game of today, entered as it
    // was, never touching the best record, and highlighted no more once all are in.
    void enterToday(float seconds);
    void todayEntered();

    GameFlow& flow() { return flow_; }

    // `when` (seconds since 1970) at `offsetMinutes` east of UTC, as the history writes it.
    static std::string timestamp(double when, int offsetMinutes);

private:
    void setMessage(const std::string& text) override;
    void setQuestionNumber(const std::string& text) override;
    void setAnswerCaption(int index, const std::string& text) override;
    void setAnswerColour(int index, Colour colour) override;
    void showCorrectMark(bool on) override;
    void showWrongMark(bool on) override;
    void setClockText(const std::string& text) override;
    void setClockRunning(bool on) override;
    RangeMode selectedMode() override;
    void playCue(SoundCue cue) override;
    void postPerfectTime(float seconds) override;
    void clearHighlights() override;
    void gameFinished(const GameSummary& game) override;

    // The record panel as the records stand, a time that has just entered its list on yellow.
    void showRecords();

    double now() override;
    std::uint32_t tickMs() override;
    void wakeAfter(int ms) override;

    QuestionGenerator generator_;
    GameFlow flow_;
    BestRecord best_;
    ResultPosting posting_;
};
