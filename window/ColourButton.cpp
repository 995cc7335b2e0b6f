#include "window/ColourButton.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <qdrawutil.h>

ColourButton::ColourButton(const QString& text, QColor background, QWidget* parent)
    : QPushButton(text, parent), background_(background) {
    // From the keyboard only: a click never moves the focus, so a mouse player's window stays as
    // it is.
    setFocusPolicy(Qt::TabFocus);
    // Every pixel is painted here, so nothing behind the button needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColourButton::setBackground(QColor colour) {
    if (colour != background_) {
        background_ = colour;
        update();
    }
}

void ColourButton::setPressable(bool pressable) {
    pressable_ = pressable;
    setFocusPolicy(pressable ? Qt::TabFocus : Qt::NoFocus);
    // The toolkit described the button to assistive tools as it was made, as a button; the next
    // to ask is told what it is now.
    QAccessible::deleteAccessibleInterface(
        QAccessible::uniqueId(QAccessible::queryAccessibleInterface(this)));
}

void ColourButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QBrush fill(background_);
    const bool sunken = isDown();
    // The edge and the text take the ordinary button colours, not the form's, which would draw
    // a line of the form's green inside the raised edge; only the fill is the button's own.
    const QPalette ordinary = QApplication::palette(this);
    qDrawWinButton(&painter, rect(), ordinary, sunken, &fill);
    painter.setPen(ordinary.color(QPalette::ButtonText));
    const int shift = sunken ? 1 : 0;
    painter.drawText(rect().adjusted(4 + shift, 4 + shift, -4 + shift, -4 + shift),
                     Qt::AlignCenter | Qt::TextWordWrap, text());
}
