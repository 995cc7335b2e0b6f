#include "window/Caption.h"

Caption::Caption(const QString& text, QWidget* parent, Sizing sizing, Qt::Alignment alignment)
    : QLabel(parent), sizing_(sizing) {
    // Captions are never markup: a date read from the record file is shown as it stands.
    setTextFormat(Qt::PlainText);
    setText(text);
    setAlignment(alignment);
    setAutoFillBackground(true);
}

void Caption::setCaption(const QString& text) {
    setText(text);
    fit();
}

void Caption::setBackground(QColor colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

QColor Caption::background() const {
    return palette().color(QPalette::Window);
}

void Caption::place(const QRect& designed) {
    setGeometry(designed);
    fit();
}

void Caption::fit() {
    if (sizing_ == Sizing::Fixed) {
        return;
    }
    const int right = geometry().right();
    // An empty self-sizing label shrinks away rather than leaving a blip of its background.
    const QSize size = text().isEmpty() ? QSize(0, sizeHint().height()) : sizeHint();
    if (alignment() & Qt::AlignRight) {
        setGeometry(right - size.width() + 1, y(), size.width(), size.height());
    } else {
        resize(size);
    }
}
