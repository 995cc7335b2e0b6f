/*
 * Shows a chart whose days can be picked with the keys or the mouse and read by assistive tools.
 * present supplies the chart, the day texts and the anchor series that turns days into positions
 * and back; until it has run there is nothing to pick. Keys and mouse both go through choose,
 * which clamps the day, redraws the band and sends the readout. The accessibility classes keep no
 * texts or places of their own but ask the chart, so they follow the same current day.
 */
#include "kiroku/DayChart.h"

#include <QAbstractSeries>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QChart>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include <cmath>

namespace {

class ChartAccess;

// One day of a chart, as assistive tools see it: a list item named by what the day holds.
class DayAccess : public QAccessibleInterface {
public:
    DayAccess(DayChart* chart, int day) : chart_(chart), day_(day) {}
    // A tool may keep this object after the chart has gone or has been given fewer days; the
    // QPointer turns null in the first case and the count catches the second.
    bool isValid() const override { return chart_ != nullptr && day_ < chart_->dayCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return chart_ ? chart_->window()->windowHandle() : nullptr; }
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(chart_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name && chart_ ? chart_->dayText(day_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!chart_) {
            return {};
        }
        const QRect at = chart_->dayRect(day_);
        return {chart_->mapToGlobal(at.topLeft()), at.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        state.selectable = true;
        const bool chosen = chart_ && chart_->current() == day_;
        state.selected = chosen;
        state.focused = chosen && chart_->hasFocus();
        return state;
    }

private:
    QPointer<DayChart> chart_;
    int day_;
};

// The chart as a list of its days. The days' interfaces are made as they are asked for and kept
// for as long as the chart has as many days.
class ChartAccess : public QAccessibleWidget {
public:
    explicit ChartAccess(DayChart* chart) : QAccessibleWidget(chart, QAccessible::List) {}
    ~ChartAccess() override { forget(); }

    int childCount() const override { return chart()->dayCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        if (days_.size() != static_cast<std::size_t>(childCount())) {
            forget();
            days_.assign(static_cast<std::size_t>(childCount()), 0);
        }
        QAccessible::Id& id = days_[static_cast<std::size_t>(index)];
        // An id of 0 marks a day not asked for yet. A day has no QObject through which Qt could
        // find its interface, so it is registered by hand, and the registry then owns it until
        // forget deletes it.
        if (id == 0) {
            id = QAccessible::registerAccessibleInterface(new DayAccess(chart(), index));
        }
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* day) const override {
        for (std::size_t i = 0; i < days_.size(); ++i) {
            if (days_[i] != 0 && QAccessible::accessibleInterface(days_[i]) == day) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        return chart()->hasFocus() && chart()->current() >= 0 ? child(chart()->current()) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            if (child(i)->rect().contains(x, y)) {
                return child(i);
            }
        }
        return nullptr;
    }

private:
    DayChart* chart() const { return static_cast<DayChart*>(widget()); }
    // Const, with the list mutable, because child drops outdated interfaces while answering a
    // const query.
    void forget() const {
        for (const QAccessible::Id id : days_) {
            if (id != 0) {
                QAccessible::deleteAccessibleInterface(id);
            }
        }
        days_.clear();
    }

    mutable std::vector<QAccessible::Id> days_;
};

// Qt tries the factory with the object's own class name and then with those of its bases; null
// lets it go on looking.
QAccessibleInterface* chartAccess(const QString& className, QObject* object) {
    if (className == QLatin1String("DayChart") && object != nullptr && object->isWidgetType()) {
        return new ChartAccess(static_cast<DayChart*>(object));
    }
    return nullptr;
}

} // namespace

DayChart::DayChart(QWidget* parent) : QChartView(parent) {
    // A static's initializer runs once, so the factory is installed by the first chart alone.
    static const bool installed = [] {
        QAccessible::installFactory(chartAccess);
        return true;
    }();
    static_cast<void>(installed);
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(340, 260);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, and pointing alone would show no
    // tooltip.
    setMouseTracking(true);
}

// `chart` must not be the one already shown, since that one is deleted here, and `anchor` must
// belong to `chart`, whose axes place the days.
void DayChart::present(QChart* chart, QAbstractSeries* anchor, const QStringList& days,
                       const QString& summary) {
    QChart* before = this->chart();
    chart->setBackgroundBrush(Qt::white);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    setChart(chart);
    // setChart leaves the former chart to the caller, so it is deleted here, once the view has let
    // go of it.
    delete before;
    anchor_ = anchor;
    days_ = days;
    // A chosen day is kept but held within the new list: day 6 becomes 3 when there are 4 days.
    // With none chosen it stays -1.
    current_ = days_.isEmpty() ? -1 : std::min<int>(current_, static_cast<int>(days_.size()) - 1);
    setAccessibleName(chart->title());
    setAccessibleDescription(summary);
    markFocus(hasFocus());
}

void DayChart::choose(int day) {
    if (days_.isEmpty()) {
        return;
    }
    current_ = std::clamp(day, 0, static_cast<int>(days_.size()) - 1);
    // Only a focused chart reports the move, so that pointing with the mouse does not draw a
    // screen reader away. The child number is the day's index, as in ChartAccess::child.
    if (hasFocus()) {
        QAccessibleEvent moved(this, QAccessible::Focus);
        moved.setChild(current_);
        QAccessible::updateAccessibility(&moved);
    }
    viewport()->update();
    emit readout(days_[current_]);
}

QRect DayChart::dayRect(int day) const {
    if (anchor_ == nullptr) {
        return {};
    }
    const QRectF plot = chart()->plotArea();
    // Day n is centred on n along the axis, so day 3 runs from 2.5 to 3.5. The band then goes from
    // chart to scene to view coordinates.
    const double left = chart()->mapToPosition(QPointF(day - 0.5, 0), anchor_).x();
    const double right = chart()->mapToPosition(QPointF(day + 0.5, 0), anchor_).x();
    const QRectF band =
        chart()->mapRectToScene(QRectF(QPointF(left, plot.top()), QPointF(right, plot.bottom())));
    return mapFromScene(band).boundingRect();
}

void DayChart::keyPressEvent(QKeyEvent* event) {
    // With no days this is -1, and choose returns before using it. While no day is chosen, Left
    // and Right both start at the last one.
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
    // Rounding matches the half day on either side in dayRect: 2.4 gives day 2 and 2.6 day 3. With
    // 5 days, 4.6 rounds to 5 and yields -1.
    const int day = static_cast<int>(std::lround(x));
    return day >= 0 && day < days_.size() ? day : -1;
}

void DayChart::mouseMoveEvent(QMouseEvent* event) {
    const int day = dayAt(event->position());
    if (day >= 0) {
        // Moves within one day do not repeat the readout, while the tooltip still follows the
        // pointer.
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
    // The newest day first: what a parent opens the view for. The summary is heard first; the
    // arrow keys then read the days.
    if (current_ < 0) {
        // Set here rather than through choose, which would announce the day at once, over the
        // summary.
        current_ = static_cast<int>(days_.size()) - 1;
    }
    viewport()->update();
    // With no days the index is -1, for which value gives an empty text where indexing would be
    // out of range.
    emit readout(days_.value(current_));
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
    // The painter works in scene coordinates here, so unlike in dayRect the band is not mapped on
    // to the view.
    const QRectF band =
        chart()->mapRectToScene(QRectF(QPointF(left, plot.top()), QPointF(right, plot.bottom())));
    QColor shade = palette().color(QPalette::Highlight);
    shade.setAlpha(hasFocus() ? 60 : 30);
    painter->fillRect(band, shade);
}
