/*
 * Paints a group box by hand: two rectangles one pixel apart, then the caption over a gap in the
 * top line.
 */
#include "window/Frame.h"

#include "form/Design.h"

#include <QPainter>

#include <cmath>

namespace {

const QColor lightEdge(layout::frameLightEdge);
const QColor darkEdge(layout::frameDarkEdge);

} // namespace

Frame::Frame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

void Frame::setScale(double scale) {
    // Reaches only the caption's left offset and padding; its text size follows the widget's font.
    scale_ = scale;
    update();
}

void Frame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // Half the text height, 6 for 12, runs the top line through the caption's middle.
    const QRect edge = rect().adjusted(0, metrics.height() / 2, -1, -1);
    painter.setPen(darkEdge);
    painter.drawRect(edge.adjusted(0, 0, -1, -1));
    painter.setPen(lightEdge);
    painter.drawRect(edge.adjusted(1, 1, 0, 0));
    const auto scaled = [this](int pixels) {
        return static_cast<int>(std::lround(pixels * scale_));
    };
    const QRect caption(scaled(layout::frameCaptionLeft), 0,
                        metrics.horizontalAdvance(title()) +
                            2 * scaled(layout::frameCaptionPadding),
                        metrics.height());
    // Hides the top line behind the caption, so it comes after the rectangles and before the text.
    painter.fillRect(caption, palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter, title());
}
