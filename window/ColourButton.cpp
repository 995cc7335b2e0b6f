#include "window/ColourButton.h"

#include <QApplication>
#include <QPainter>
#include <qdrawutil.h>

ColourButton::ColourButton(const QString& text, QColor background, QWidget* parent)
    : QPushButton(text, parent), background_(background) {
    setFocusPolicy(Qt::NoFocus);
    // Every pixel is painted here, so nothing behind the button needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColourButton::setBackground(QColor colour) {
    if (colour != background_) {
        background_ = colour;
        update();
    }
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
