#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QMessageBox;
class QWidget;

// The question before the best record is erased: the toolkit's own box, "こたえて", OK and
// キャンセル, キャンセル the default. Only a deliberate choice of OK erases. The arrow keys, which
// a child who plays from the keyboard presses all game, do nothing inside it; Tab and Shift+Tab
// move between its buttons.
//
// It is modal by hand: modal to the toolkit, the box would make the toolkit drop the window
// manager's close of the window behind it, which must still end the program. While it is open
// the window behind takes no click, no key and no action of an assistive tool, yet its game goes
// on; a box minimised or whose window disappears counts as cancelled, so it never leaves the
// window waiting for an answer nobody can give.
class EraseQuestion : public QObject {
public:
    // `setWindowUsable` makes the controls of the window behind usable or not.
    EraseQuestion(QWidget& window, std::function<void()> erase,
                  std::function<void(bool)> setWindowUsable);
    ~EraseQuestion() override;

    // Opens the question, or raises it where it is open.
    void ask();
    // The box while it is open, else null.
    QMessageBox* box() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void block(bool on);
    void cancel();

    QWidget& window_;
    std::function<void()> erase_;
    std::function<void(bool)> setWindowUsable_;
    QMessageBox* box_ = nullptr;
    QPointer<QWidget> focusBehind_;
    bool open_ = false;
    // The box has been on screen since it was opened.
    bool shown_ = false;
};
