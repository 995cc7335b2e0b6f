#pragma once

#include <QLabel>

// A label that can size itself to its text on every change, as designed labels do. A
// right-aligned one keeps its right edge, so its text grows to the left.
class Caption : public QLabel {
public:
    enum class Sizing { Fixed, ToText };

    Caption(const QString& text, QWidget* parent, Sizing sizing = Sizing::Fixed,
            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

    void setCaption(const QString& text);
    void setBackground(QColor colour);
    QColor background() const;
    // Places the label; a self-sizing one then fits its text from there.
    void place(const QRect& designed);

private:
    void fit();

    Sizing sizing_;
};
