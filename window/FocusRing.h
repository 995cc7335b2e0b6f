#pragma once

#include <QFocusFrame>

// The ring around the control that has the keyboard's focus: black, which stands out at least
// 3:1 from the form's green and from every button colour, with the same colour on both its sides.
// Around an option or the check box it lies in the margin outside the control, on the green; on a
// button it lies inside the raised edge, on the button's own colour.
// It shows only once the keyboard has been used, so a player who only clicks never sees it, and
// from then on it follows the focus within its window.
class FocusRing : public QFocusFrame {
public:
    explicit FocusRing(QWidget* window);

    void setScale(double scale) { scale_ = scale; }
    // From now on the ring shows where the focus is.
    void showFocus();
    // Puts the ring on the control that has the focus, as it now stands.
    void follow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* window_;
    double scale_ = 1.0;
    bool shown_ = false;
};
