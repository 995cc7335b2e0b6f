#pragma once

#include "quiz/GameClock.h"
#include "quiz/GameFlow.h"
#include "quiz/GameView.h"
#include "quiz/QuestionGenerator.h"
#include "quiz/WakeTimer.h"
#include "records/BestRecord.h"
#include "records/GameHistory.h"
#include "records/ResultPosting.h"
#include "sound/Speaker.h"
#include "window/KeyboardPlayer.h"
#include "window/ScreenFit.h"

#include <QMargins>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

class Announcement;
class Caption;
class ColourButton;
class EraseQuestion;
class FocusRing;
class QCheckBox;
class QGroupBox;
class QMessageBox;
class QRadioButton;
class QScreen;
class WindowStyle;
namespace layout {
struct Control;
}

// The game's one window. It owns the game, the records and the speaker for the whole run, lands
// the game's display operations on its controls, and shows the records on its record panel.
class Form1 : public QWidget, private GameView, private WakeTimer, private AnswerBoard {
public:
    // The controls by their designer names, and what assistive tools are told of the circle, the
    // cross and the score.
    struct Controls {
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
        Announcement* circleMark = nullptr;
        Announcement* crossMark = nullptr;
        Announcement* scoreNotice = nullptr;
        // Each question's two numbers as it shows, the record panel's best as it opens, and
        // where Hint has put the numbers.
        Announcement* questionNotice = nullptr;
        Announcement* panelNotice = nullptr;
        Announcement* hintNotice = nullptr;
    };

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

    const Controls& controls() const { return c_; }
    // Timer1, which refreshes the clock during a game, and the single-shot timer that wakes the
    // game when a question's time is up or a pause has passed.
    const QTimer& clockTimer() const { return *Timer1_; }
    const QTimer& wakeTimer() const { return *wakeTimer_; }
    bool circleShown() const { return circleShown_; }
    bool crossShown() const { return crossShown_; }
    const GameFlow& game() const { return flow_; }
    const ResultPosting& results() const { return posting_; }
    int bestSeconds() const { return best_.bestSeconds(); }
    // The erase confirmation while it is shown.
    QMessageBox* eraseQuestion() const;
    // The scale the window is drawn at: 1 where it fits its screen.
    double scale() const { return scale_; }
    // Draws the window at the largest scale, up to 1, at which it fits `available` with `frame`
    // around it.
    void fitTo(QSize available, QMargins frame);
    // Whether a key has been used, since which the focus shows.
    bool keyboardUsed() const;
    const FocusRing* focusRing() const { return focusRing_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void connectControls();
    void showSamples(int option);
    void hint();
    void showRecordPanel();
    void showRecords();
    void setClientWidth(int width);
    void setControlsUsable(bool usable);
    void applyScale(double scale);
    // The client area's size at the scale and width it has now.
    QSize scaledSize() const;
    // The screens, the frame and the window's place as the toolkit knows them now.
    ScreenFit screenFit() const;
    void fitToScreen();
    // Draws the content centred in `area`, at the largest scale up to 1 at which it fits.
    void fitInside(QSize area);
    void fitSoon();
    // Runs `step` once the event loop is back, once however often it was asked for meanwhile.
    void once(bool& pending, void (Form1::*step)());
    void watchScreen(QScreen* screen);
    void screensChangedSoon();
    void screensChanged();
    void placeHintedButton();
    void announceNumbers();
    void startSound();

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
    // The child never hears of a game the history could not keep; the parent's view tells.
    void gameFinished(const GameSummary& game) override {
        static_cast<void>(history_.append(GameHistory::folderOf(best_.path()), game));
    }

    // WakeTimer
    void wakeAfter(int ms) override;

    // AnswerBoard
    bool questionWaits() const override;
    bool numbersStacked() const override;
    void pressAnswer(int index) override;

    QuestionGenerator generator_;
    GameFlow flow_;
    BestRecord best_;
    ResultPosting posting_;
    GameHistory history_;
    Speaker speaker_;
    Controls c_;
    QTimer* Timer1_ = nullptr;
    QTimer* wakeTimer_ = nullptr;
    bool circleShown_ = true;
    bool crossShown_ = true;
    bool ended_ = false;
    bool soundStarted_ = false;
    std::string cueFallback_;
    std::unique_ptr<WindowStyle> style_;
    FocusRing* focusRing_ = nullptr;
    std::unique_ptr<KeyboardPlayer> keyboard_;
    std::unique_ptr<EraseQuestion> eraseQuestion_;
    // Every control with its design, in drawing order.
    std::vector<std::pair<QWidget*, const layout::Control*>> placed_;
    double scale_ = 1.0;
    int clientWidth_ = 0;
    bool controlsUsable_ = true;
    bool hintAbove_ = false;
    bool screensWatched_ = false;
    bool screensChangePending_ = false;
    bool fitPending_ = false;
    // Maximised where the compositor alone knows the room (Wayland), the content centred at
    // offset_ inside; elsewhere the window is the content's size and offset_ is nought.
    bool maximised_ = false;
    QPoint offset_;
};
