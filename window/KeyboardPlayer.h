#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <set>
#include <vector>

class FocusRing;
class QKeyEvent;
class QWidget;

// What the keyboard player needs of the window it plays in.
class AnswerBoard {
public:
    virtual ~AnswerBoard() = default;
    // A question waits for its answer.
    virtual bool questionWaits() const = 0;
    // Hint stands the left number above the right one.
    virtual bool numbersStacked() const = 0;
    // Presses answer button `index` (0 left, 1 right) as a click does.
    virtual void pressAnswer(int index) = 0;
};

// Plays the window from the keyboard: while a question waits the arrow keys answer; Tab and
// Shift+Tab go round the controls in reading order, the range options standing in it as one;
// Enter presses a button as Space does. A held key answers or presses once, however the desktop
// reports its repeats. The first key of any kind shows the focus ring from then on.
class KeyboardPlayer : public QObject, public QAbstractNativeEventFilter {
public:
    // `readingOrder` lists the controls of `window` as a reader meets them, every range option
    // among them; it becomes the toolkit's own chain too, which assistive tools follow.
    KeyboardPlayer(QWidget& window, AnswerBoard& board, FocusRing& ring,
                   std::vector<QWidget*> readingOrder);
    ~KeyboardPlayer() override;

    bool keyboardUsed() const { return keyboardUsed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool keyPress(QWidget* target, const QKeyEvent& key);
    bool arrow(QWidget* target, const QKeyEvent& key, bool repeat);
    void moveFocus(bool forward);

    QWidget& window_;
    AnswerBoard& board_;
    FocusRing& ring_;
    std::vector<QWidget*> readingOrder_;
    // Keys pressed and not yet released. Where an assistive tool reads the window, the toolkit
    // passes each key through it and the copy it gets back may no longer say it is a repeat, so a
    // press of a key that is still down is taken for one. Forgotten whenever the focus leaves the
    // window, since the releases then go elsewhere.
    std::set<int> down_;
    bool keyboardUsed_ = false;
};
