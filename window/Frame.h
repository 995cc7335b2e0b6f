#pragma once

#include <QGroupBox>

// A frame drawn as designed: an etched light edge with its caption set into the top line.
class Frame : public QGroupBox {
public:
    Frame(const QString& title, QWidget* parent);

    void setScale(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double scale_ = 1.0;
};
