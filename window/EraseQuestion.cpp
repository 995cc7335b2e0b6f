#include "window/EraseQuestion.h"

#include "form/Design.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <utility>

EraseQuestion::EraseQuestion(QWidget& window, std::function<void()> erase,
                             std::function<void(bool)> setWindowUsable)
    : window_(window), erase_(std::move(erase)), setWindowUsable_(std::move(setWindowUsable)) {}

// The box is also a child of the window, so this must run before the window deletes its children,
// or box_ would be deleted twice.
EraseQuestion::~EraseQuestion() {
    qApp->removeEventFilter(this);
    delete box_;
}

void EraseQuestion::ask() {
    if (box_ == nullptr) {
        box_ = new QMessageBox(QMessageBox::Question, QString::fromUtf8(layout::eraseTitle),
                               QString::fromUtf8(layout::eraseQuestion),
                               QMessageBox::Ok | QMessageBox::Cancel, &window_);
        box_->setWindowModality(Qt::NonModal);
        // Asked without a nested event loop, so the game's timers keep running behind the box.
        connect(box_, &QMessageBox::finished, this, [this](int answer) {
            block(false);
            if (answer == QMessageBox::Ok) {
                erase_();
            }
        });
    }
    block(true);
    box_->setDefaultButton(QMessageBox::Cancel);
    box_->button(QMessageBox::Cancel)->setFocus();
    // Not minimised, where the last question was cancelled by minimising it.
    box_->showNormal();
    box_->raise();
    box_->activateWindow();
}

QMessageBox* EraseQuestion::box() const {
    return open_ ? box_ : nullptr;
}

void EraseQuestion::block(bool on) {
    if (on == open_) {
        return;
    }
    open_ = on;
    shown_ = false;
    if (on) {
        // Read before the controls are disabled, since a focused control loses the focus when
        // disabled. For the same reason they are enabled again before setFocus below.
        focusBehind_ = window_.focusWidget();
        // Controls that cannot be used take no input and offer assistive tools no action, whose
        // Press and Toggle bypass every event filter.
        setWindowUsable_(false);
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        setWindowUsable_(true);
        if (focusBehind_ != nullptr) {
            focusBehind_->setFocus(Qt::OtherFocusReason);
        }
    }
}

void EraseQuestion::cancel() {
    if (open_) {
        // done() emits finished with Cancel, so the window is unblocked and nothing is erased.
        box_->done(QMessageBox::Cancel);
    }
}

bool EraseQuestion::eventFilter(QObject* watched, QEvent* event) {
    if (!open_) {
        return false;
    }
    if (box_->windowHandle() != nullptr && watched == box_->windowHandle()) {
        if (event->type() == QEvent::Expose) {
            // Unmapped once it was on screen: minimised, or destroyed by another client.
            if (box_->windowHandle()->isExposed()) {
                shown_ = true;
            } else if (shown_) {
                // Put off until this event has been handled. cancel() checks open_ again, so a
                // second queued call does nothing.
                QTimer::singleShot(0, this, &EraseQuestion::cancel);
            }
        }
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget->window() == box_ && event->type() == QEvent::KeyPress) {
        // Returning true swallows an arrow key before the box or its buttons see it.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return true;
        default:
            return false;
        }
    }
    // Where the platform minimises a window without taking it off the screen.
    if (widget != nullptr && widget->window() == box_ &&
        event->type() == QEvent::WindowStateChange && box_->isMinimized()) {
        QTimer::singleShot(0, this, &EraseQuestion::cancel);
        return false;
    }
    // A click on the window behind brings the question back to the front.
    auto* window = qobject_cast<QWindow*>(watched);
    if (window != nullptr && window == window_.windowHandle() &&
        event->type() == QEvent::MouseButtonPress) {
        box_->raise();
        box_->activateWindow();
    }
    return false;
}
