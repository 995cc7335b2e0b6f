/*
 * Each change of focus in the application reaches follow(), which hands the focused control to the
 * focus frame or takes the frame away. The frame keeps itself around that control, and
 * paintEvent() draws the ring at the current scale.
 */
#include "window/FocusRing.h"

#include "window/ColourButton.h"
#include "window/WindowStyle.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

FocusRing::FocusRing(QWidget* window) : QFocusFrame(window), window_(window) {
    connect(qApp, &QApplication::focusChanged, this, &FocusRing::follow);
}

void FocusRing::showFocus() {
    shown_ = true;
    follow();
}

void FocusRing::follow() {
    QWidget* focused = QApplication::focusWidget();
    // A control in another window, such as the erase question's box, or the window itself gets no
    // ring.
    const bool ours = focused != nullptr && focused->window() == window_ && focused != window_;
    if (shown_ && ours) {
        setWidget(focused);
        update();
    } else {
        setWidget(nullptr);
    }
}

void FocusRing::paintEvent(QPaintEvent*) {
    if (widget() == nullptr) {
        return;
    }
    const auto scaled = [this](int pixels) {
        // Never thinner than a pixel: at scale 0.2 two pixels give 0.4, which rounds to 0 and
        // becomes 1.
        return std::max(1, static_cast<int>(std::lround(pixels * scale_)));
    };
    const int line = scaled(2);
    QRect ring = rect();
    if (dynamic_cast<const ColourButton*>(widget()) != nullptr) {
        // Inside the button's two-pixel raised edge, with a pixel of its colour in between.
        const int inset = scaled(WindowStyle::FocusMargin) + scaled(3);
        ring.adjust(inset, inset, -inset, -inset);
    }
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const QRegion outline = QRegion(ring) - QRegion(ring.adjusted(line, line, -line, -line));
    for (const QRect& part : outline) {
        painter.drawRect(part);
    }
}
