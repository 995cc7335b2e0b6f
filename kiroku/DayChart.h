#pragma once

#include <QChartView>
#include <QString>
#include <QStringList>

class QAbstractSeries;

// A chart of one value a day whose days can be read one by one: the arrow keys (with Home and
// End) walk them while it has the focus, the pointer reads the day under it, and each step is
// said in `readout`. Assistive tools see the chart as a list of its days, named by title with
// the summary of every day as its description, and the focus moving from day to day, which a
// screen reader speaks as it would a list's items.
// Day i of the chart lies at x = i on the axes of `anchor`.
class DayChart : public QChartView {
    Q_OBJECT

public:
    explicit DayChart(QWidget* parent = nullptr);

    // Takes `chart` over (the one before is deleted) with what each day says, one text a day.
    void present(QChart* chart, QAbstractSeries* anchor, const QStringList& days,
                 const QString& summary);
    // The day chosen, -1 before any.
    int current() const { return current_; }
    void choose(int day);
    QString dayText(int day) const { return days_.value(day); }
    int dayCount() const { return static_cast<int>(days_.size()); }
    // Where day `day` is drawn, in the chart's own coordinates.
    QRect dayRect(int day) const;

signals:
    void readout(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    void markFocus(bool focused);
    int dayAt(QPointF inView) const;

    QAbstractSeries* anchor_ = nullptr;
    QStringList days_;

    int current_ = -1;
};
