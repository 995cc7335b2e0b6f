#include "window/KeyboardPlayer.h"

#include "window/FocusRing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

bool isOption(const QWidget* widget) {
    return qobject_cast<const QRadioButton*>(widget) != nullptr;
}

} // namespace

KeyboardPlayer::KeyboardPlayer(QWidget& window, AnswerBoard& board, FocusRing& ring,
                               std::vector<QWidget*> readingOrder)
    : window_(window), board_(board), ring_(ring), readingOrder_(std::move(readingOrder)) {
    for (std::size_t i = 1; i < readingOrder_.size(); ++i) {
        QWidget::setTabOrder(readingOrder_[i - 1], readingOrder_[i]);
    }
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
}

KeyboardPlayer::~KeyboardPlayer() {
    qApp->removeNativeEventFilter(this);
    qApp->removeEventFilter(this);
}

bool KeyboardPlayer::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != &window_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        // With no control focused, the toolkit gives the keys to the window itself.
        return (widget == QApplication::focusWidget() ||
                (widget == &window_ && QApplication::focusWidget() == nullptr)) &&
               keyPress(widget, *static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            down_.erase(static_cast<QKeyEvent*>(event)->key());
        }
        return false;
    case QEvent::WindowDeactivate:
        // Keys released in another window never come back here.
        if (widget == &window_) {
            down_.clear();
        }
        return false;
    default:
        return false;
    }
}

bool KeyboardPlayer::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // The toolkit takes a window whose X focus goes away and comes back within a moment (another
    // program that takes the focus briefly, a grab of the keyboard) to have stayed active, and
    // sends no deactivation; a key let go meanwhile sent its release elsewhere all the same. An X
    // event's first byte is its code, the top bit marking one another client sent, and a
    // FocusOut's second its detail, where Pointer only says that the pointer lies in the window
    // while the focus is elsewhere.
    constexpr std::uint8_t focusOut = 10;
    constexpr std::uint8_t pointerDetail = 5;
    if (eventType == "xcb_generic_event_t") {
        const auto* bytes = static_cast<const std::uint8_t*>(message);
        if ((bytes[0] & 0x7f) == focusOut && bytes[1] != pointerDetail) {
            down_.clear();
        }
    }
    return false;
}

bool KeyboardPlayer::keyPress(QWidget* target, const QKeyEvent& key) {
    if (!keyboardUsed_) {
        keyboardUsed_ = true;
        ring_.showFocus();
    }
    // The insertion fails when the key is already in the set, which exposes a repeat that carries
    // no auto-repeat flag.
    const bool repeat = key.isAutoRepeat() || !down_.insert(key.key()).second;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return arrow(target, key, repeat);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Combinations with Ctrl, Alt or Meta are left to the toolkit. Held Tab keeps moving, as
        // repeat is not consulted here.
        if (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) {
            return false;
        }
        moveFocus(key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (repeat) {
            return true;
        }
        // Space is passed on because the button presses itself with it; clicking here too would
        // act twice.
        if (auto* button = qobject_cast<QAbstractButton*>(target);
            button != nullptr && key.key() != Qt::Key_Space) {
            button->click();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool KeyboardPlayer::arrow(QWidget* target, const QKeyEvent& key, bool repeat) {
    if (repeat) {
        return true;
    }
    if (board_.questionWaits()) {
        int index = -1;
        switch (key.key()) {
        case Qt::Key_Left:
            index = 0;
            break;
        case Qt::Key_Right:
            index = 1;
            break;
        case Qt::Key_Up:
            // Side by side, up and down pick no number, so the index stays -1 and the key falls
            // through to the end.
            index = board_.numbersStacked() ? 0 : -1;
            break;
        case Qt::Key_Down:
            index = board_.numbersStacked() ? 1 : -1;
            break;
        default:
            break;
        }
        if (index >= 0) {
            board_.pressAnswer(index);
            return true;
        }
    }
    // On the ranges the arrows move among them as they stand, two by two, and choose; anywhere
    // else an arrow that answers nothing does nothing, rather than walk the focus into the ranges.
    return !isOption(target);
}

void KeyboardPlayer::moveFocus(bool forward) {
    std::vector<QWidget*> chain;
    for (QWidget* widget : readingOrder_) {
        const bool shown = widget->isVisibleTo(&window_) && widget->isEnabled();
        const bool standsForTheRanges =
            !isOption(widget) || static_cast<QRadioButton*>(widget)->isChecked();
        if (shown && standsForTheRanges) {
            chain.push_back(widget);
        }
    }
    if (chain.empty()) {
        return;
    }
    QWidget* current = QApplication::focusWidget();
    if (isOption(current)) {
        const auto chosen =
            std::find_if(chain.begin(), chain.end(), [](QWidget* w) { return isOption(w); });
        current = chosen != chain.end() ? *chosen : current;
    }
    const auto at = std::find(chain.begin(), chain.end(), current);
    const auto size = static_cast<std::ptrdiff_t>(chain.size());
    std::ptrdiff_t index = at == chain.end() ? (forward ? -1 : 0) : at - chain.begin();
    index = ((index + (forward ? 1 : -1)) % size + size) % size;
    chain[static_cast<std::size_t>(index)]->setFocus(forward ? Qt::TabFocusReason
                                                             : Qt::BacktabFocusReason);
}
