#pragma once

#include <QColor>
#include <QPushButton>

// A push button drawn flat in its own background colour with a raised edge, the way a
// graphical-style button is; its text keeps the system's button text colour.
class ColourButton : public QPushButton {
public:
    ColourButton(const QString& text, QColor background, QWidget* parent);

    void setBackground(QColor colour);
    QColor background() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_;
};
