#pragma once

#include <QFocusFrame>

// The ring around the control that has the keyboard's focus: black, which stands out at least
// 3:1 from the form's green and from every button colour, with the same colour on both its sides.
// Around an option or the check box it lies in the margin outside the control, on the green; on a
// button it lies inside the raised edge, on the button's own colour.
class FocusRing : public QFocusFrame {
public:
    explicit FocusRing(QWidget* parent);

    void setScale(double scale) { scale_ = scale; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double scale_ = 1.0;
};
