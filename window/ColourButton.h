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
    // A button that only shows text, as the clock does, takes no focus and offers no press to
    // assistive tools.
    void setPressable(bool pressable);
    bool pressable() const { return pressable_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_;
    bool pressable_ = true;
};
