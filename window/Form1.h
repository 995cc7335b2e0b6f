#pragma once

#include "quiz/GameClock.h"
#include "quiz/GameFlow.h"
#include "quiz/GameView.h"
#include "quiz/QuestionGenerator.h"
#include "quiz/WakeTimer.h"
#include "records/BestRecord.h"
#include "records/RecordView.h"
#include "records/ResultPosting.h"
#include "window/Speaker.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

class Caption;
class ColourButton;
class IndicatorStyle;
class QCheckBox;
class QGroupBox;
class QMessageBox;
class QRadioButton;

// The game's one window. It owns the game, the records and the speaker for the whole run, and
// lands their display operations on its controls.
class Form1 : public QWidget, private GameView, private RecordView, private WakeTimer {
public:
    static constexpr int NarrowClientWidth = 672;
    static constexpr int WideClientWidth = 925;
    static constexpr int ClientHeight = 568;

    // `today` gives today's date in the user's short date format.
    Form1(GameClock& clock, UniformSource random, std::function<std::string()> today);
    ~Form1() override;

    // Start-up: the caption, the narrow width, the best record from `folder`, today's five, the
    // prompt. An error means the record file could not be opened; the window must not be used.
    // Cues missing under the working directory are looked for under `cueFallback`, if not empty.
    std::error_code load(const std::string& folder, const std::string& cueFallback = {});
    const std::string& recordPath() const { return best_.path(); }

    // Closes the record file, stops the sound and ends the event loop with status 0.
    void end();

    ColourButton* Command1 = nullptr;
    ColourButton* Command2 = nullptr;
    std::array<ColourButton*, 2> Command3{};
    ColourButton* Command4 = nullptr;
    ColourButton* Command5 = nullptr;
    ColourButton* Command6 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    std::array<QRadioButton*, 4> Option1{};
    QCheckBox* Check1 = nullptr;
    Caption* Label1 = nullptr;
    Caption* Label2 = nullptr;
    Caption* Label3 = nullptr;
    Caption* Label4 = nullptr;
    Caption* Label6 = nullptr;
    Caption* Label7 = nullptr;
    Caption* Label12 = nullptr;
    Caption* Label13 = nullptr;
    std::array<Caption*, 5> jyun1{};
    std::array<Caption*, 5> jikan1{};
    Caption* jikan = nullptr;
    Caption* namae = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* wakeTimer = nullptr;

    bool circleShown() const { return circleShown_; }
    bool crossShown() const { return crossShown_; }
    const GameFlow& game() const { return flow_; }
    const ResultPosting& results() const { return posting_; }
    int bestSeconds() const { return best_.bestSeconds(); }
    // The erase confirmation while it is shown.
    QMessageBox* eraseQuestion() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Keeps input from the window while the erase question is open.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void showSamples(int option);
    void hint();
    void showRecordPanel();
    void askToErase();
    void setClientWidth(int width);

    // GameView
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

    // RecordView
    void setJikanCaption(const std::string& text) override;
    void setJikanBackground(Colour colour) override;
    void setNamaeBytes(const std::string& bytes) override;
    void setNamaeText(const std::string& text) override;
    void setJikan1Caption(int index, const std::string& text) override;
    void setJikan1Background(int index, Colour colour) override;

    // WakeTimer
    void wakeAfter(int ms) override;

    QuestionGenerator generator_;
    GameFlow flow_;
    BestRecord best_;
    ResultPosting posting_;
    Speaker speaker_;
    bool circleShown_ = true;
    bool crossShown_ = true;
    bool ended_ = false;
    bool audioRequested_ = false;
    std::string cueFallback_;
    QMessageBox* eraseBox_ = nullptr;
    std::unique_ptr<IndicatorStyle> indicatorStyle_;
};
