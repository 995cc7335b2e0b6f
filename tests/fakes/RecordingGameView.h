/*
 * Turns each call of the game's view interface into a short text line appended to one list, so a
 * test can compare a whole sequence, order included. Perfect times and game summaries are also
 * kept as values, because their lines carry less than was passed. The one query answers from a
 * public field that the test sets beforehand.
 */
#pragma once

#include "quiz/GameView.h"

#include <string>
#include <vector>

// Writes every call down as one line, in order.
class RecordingGameView : public GameView {
public:
    void setMessage(const std::string& text) override { log("message", text); }
    void setQuestionNumber(const std::string& text) override { log("number", text); }
    void setAnswerCaption(int index, const std::string& text) override {
        // The index is joined to the word and the text follows a space: index 1 with text 7 gives
        // "caption1 7".
        log("caption" + std::to_string(index), text);
    }
    void setAnswerColour(int index, Colour colour) override {
        log("colour" + std::to_string(index), name(colour));
    }
    void showCorrectMark(bool on) override { log("circle", on ? "on" : "off"); }
    void showWrongMark(bool on) override { log("cross", on ? "on" : "off"); }
    void setClockText(const std::string& text) override { log("clock", text); }
    void setClockRunning(bool on) override { log("timer", on ? "on" : "off"); }
    RangeMode selectedMode() override {
        // The query is logged too, so a test can see at which point of the sequence the game reads
        // the mode.
        log("mode", "");
        return mode;
    }
    void playCue(SoundCue cue) override { log("cue", name(cue)); }
    void postPerfectTime(float seconds) override {
        posted.push_back(seconds);
        // std::to_string writes six decimals, so 12.5 is logged as "post 12.500000"; compare
        // `posted` when the exact float matters.
        log("post", std::to_string(seconds));
    }
    void clearHighlights() override { log("clear", ""); }
    void gameFinished(const GameSummary& game) override {
        finished.push_back(game);
        log("finished", "");
    }

    static std::string name(Colour c) {
        switch (c) {
        case Colour::LightCyan:
            return "cyan";
        case Colour::LightMagenta:
            return "magenta";
        case Colour::Yellow:
            return "yellow";
        case Colour::White:
            return "white";
        }
        // Reached only by a value that matches none of the cases above.
        return "?";
    }
    static std::string name(SoundCue c) {
        switch (c) {
        case SoundCue::StartCue:
            return "start";
        case SoundCue::CorrectCue:
            return "correct";
        case SoundCue::WrongCue:
            return "wrong";
        case SoundCue::PerfectCue:
            return "perfect";
        case SoundCue::NotPerfectCue:
            return "notperfect";
        }
        return "?";
    }

    std::vector<std::string> calls;
    std::vector<float> posted;
    std::vector<GameSummary> finished;
    RangeMode mode = RangeMode::UpTo20;

private:
    void log(const std::string& what, const std::string& value) {
        // An empty value leaves no trailing space: setMessage("") is logged as plain "message".
        calls.push_back(value.empty() ? what : what + " " + value);
    }
};
