#include "kiroku/DayChart.h"

#include <QAbstractSeries>
#include <QAccessible>
#include <QChart>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

DayChart::DayChart(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(340, 260);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

void DayChart::present(QChart* chart, QAbstractSeries* anchor, const QStringList& days,
                       const QString& summary) {
    QChart* before = this->chart();
    chart->setBackgroundBrush(Qt::white);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    setChart(chart);
    delete before;
    anchor_ = anchor;
    days_ = days;
    title_ = chart->title();
    current_ = days_.isEmpty() ? -1 : std::min<int>(current_, static_cast<int>(days_.size()) - 1);
    setAccessibleName(current_ < 0 ? title_ : title_ + QStringLiteral(": ") + days_[current_]);
    setAccessibleDescription(summary);
    markFocus(hasFocus());
}

void DayChart::choose(int day) {
    if (days_.isEmpty()) {
        return;
    }
    current_ = std::clamp(day, 0, static_cast<int>(days_.size()) - 1);
    const QString text = days_[current_];
    setAccessibleName(title_ + QStringLiteral(": ") + text);
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    viewport()->update();
    emit readout(text);
}

void DayChart::keyPressEvent(QKeyEvent* event) {
    const int last = static_cast<int>(days_.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Left:
        choose(current_ < 0 ? last : current_ - 1);
        break;
    case Qt::Key_Right:
        choose(current_ < 0 ? last : current_ + 1);
        break;
    case Qt::Key_Home:
        choose(0);
        break;
    case Qt::Key_End:
        choose(last);
        break;
    default:
        QChartView::keyPressEvent(event);
        return;
    }
    event->accept();
}

int DayChart::dayAt(QPointF inView) const {
    if (anchor_ == nullptr || days_.isEmpty()) {
        return -1;
    }
    const QPointF inChart = chart()->mapFromScene(mapToScene(inView.toPoint()));
    if (!chart()->plotArea().contains(inChart)) {
        return -1;
    }
    const double x = chart()->mapToValue(inChart, anchor_).x();
    const int day = static_cast<int>(std::lround(x));
    return day >= 0 && day < days_.size() ? day : -1;
}

void DayChart::mouseMoveEvent(QMouseEvent* event) {
    const int day = dayAt(event->position());
    if (day >= 0) {
        if (day != current_) {
            choose(day);
        }
        QToolTip::showText(event->globalPosition().toPoint(), days_[day], this);
    } else {
        QToolTip::hideText();
    }
    QChartView::mouseMoveEvent(event);
}

void DayChart::leaveEvent(QEvent* event) {
    QToolTip::hideText();
    QChartView::leaveEvent(event);
}

void DayChart::focusInEvent(QFocusEvent* event) {
    markFocus(true);
    // The newest day first: what a parent opens the view for.
    if (current_ < 0) {
        choose(static_cast<int>(days_.size()) - 1);
    } else {
        emit readout(days_.value(current_));
    }
    QChartView::focusInEvent(event);
}

void DayChart::focusOutEvent(QFocusEvent* event) {
    markFocus(false);
    QChartView::focusOutEvent(event);
}

void DayChart::markFocus(bool focused) {
    // The chart's own frame, drawn in the desktop's highlight, shows where the keys go.
    chart()->setBackgroundPen(focused ? QPen(palette().color(QPalette::Highlight), 4)
                                      : QPen(QColor(0xd0d0d0), 1));
}

void DayChart::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    if (anchor_ == nullptr || current_ < 0) {
        return;
    }
    // A band over the chosen day, across the whole plot.
    auto* series = anchor_;
    const QRectF plot = chart()->plotArea();
    const double left = chart()->mapToPosition(QPointF(current_ - 0.5, 0), series).x();
    const double right = chart()->mapToPosition(QPointF(current_ + 0.5, 0), series).x();
    const QRectF band =
        chart()->mapRectToScene(QRectF(QPointF(left, plot.top()), QPointF(right, plot.bottom())));
    QColor shade = palette().color(QPalette::Highlight);
    shade.setAlpha(hasFocus() ? 60 : 30);
    painter->fillRect(band, shade);
}
