#include "kiroku/KirokuWindow.h"

#include "kiroku/ComparisonPanel.h"
#include "kiroku/KirokuTexts.h"
#include "records/HistoryStats.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array<QRgb, 4> rangeColours = {0xd62728, 0x1f77b4, 0x2ca02c, 0x9467bd};
constexpr QRgb gamesColour = 0x4c72b0;
constexpr QRgb rightColour = 0xf0a030;

QDate dateOf(int day) {
    return QDate(1970, 1, 1).addDays(day);
}

// Noon of the day, so that no offset moves a point to another day's label.
qreal chartTime(int day) {
    return static_cast<qreal>(QDateTime(dateOf(day), QTime(12, 0)).toMSecsSinceEpoch());
}

QString shortDay(int day) {
    return dateOf(day).toString(QStringLiteral("M/d"));
}

QString secondsText(double seconds) {
    return QCoreApplication::translate("Kiroku", "%1 s").arg(QLocale().toString(seconds, 'f', 1));
}

QString shareText(double share) {
    return QLocale().toString(share * 100, 'f', 0) + QStringLiteral(" %");
}

QTableWidget* table(const QStringList& headings, int rows, QWidget* parent) {
    auto* widget = new QTableWidget(rows, static_cast<int>(headings.size()), parent);
    widget->setHorizontalHeaderLabels(headings);
    widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    widget->setSelectionBehavior(QAbstractItemView::SelectRows);
    widget->setTabKeyNavigation(false);
    widget->verticalHeader()->setVisible(false);
    widget->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    widget->horizontalHeader()->setStretchLastSection(true);
    return widget;
}

void setCell(QTableWidget* table, int row, int column, const QString& text, bool number = false) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(number ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::AlignVCenter);
    table->setItem(row, column, item);
}

QGroupBox* titled(const QString& title, QWidget* content) {
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}

QChartView* chartView(QChart* chart, QWidget* parent) {
    chart->setBackgroundBrush(Qt::white);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(480, 320);
    // Reached by Tab, so that a screen reader reads what the chart shows.
    view->setFocusPolicy(Qt::TabFocus);
    return view;
}

} // namespace

KirokuWindow::KirokuWindow(const HistoryRead& history, const HistoryHealth& health, int today,
                           const QString& historyPath) {
    setWindowTitle(tr("Sujikko: for parents"));
    auto* layout = new QVBoxLayout(this);

    notes = new QLabel(noteText(history, health), this);
    notes->setWordWrap(true);
    notes->setTextFormat(Qt::PlainText);
    notes->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    notes->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(notes);

    charts = new QWidget(this);
    auto* chartRow = new QHBoxLayout(charts);
    chartRow->setContentsMargins(0, 0, 0, 0);
    buildBestChart(history.entries);
    buildDayChart(history.entries, today);
    chartRow->addWidget(bestChart);
    chartRow->addWidget(dayChart);
    layout->addWidget(charts, 3);

    auto* tableRow = new QHBoxLayout;
    buildRangeTable(history.entries);
    buildRecentTable(history.entries);
    tableRow->addWidget(titled(tr("Each range"), rangeTable), 2);
    tableRow->addWidget(titled(tr("The last twenty games"), recentTable), 3);
    layout->addLayout(tableRow, 2);
    comparisonPanel = new ComparisonPanel(history.entries, this);
    layout->addWidget(comparisonPanel);

    auto* where = new QLabel(tr("The history is kept in %1").arg(historyPath), this);
    where->setTextFormat(Qt::PlainText);
    where->setWordWrap(true);
    layout->addWidget(where);

    auto* buttons = new QHBoxLayout;
    saveButton = new QPushButton(tr("&Save the charts as PNG…"), this);
    auto* closeButton = new QPushButton(tr("&Close"), this);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    connect(saveButton, &QPushButton::clicked, this, &KirokuWindow::askWhereToSave);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, &KirokuWindow::askWhereToSave);

    setTabOrder(notes, bestChart);
    setTabOrder(bestChart, dayChart);
    setTabOrder(dayChart, rangeTable);
    setTabOrder(rangeTable, recentTable);
    setTabOrder(recentTable, saveButton);
    setTabOrder(saveButton, closeButton);
    comparisonPanel->focusBetween(recentTable, saveButton);
    resize(1180, 860);
}

void KirokuWindow::buildBestChart(const std::vector<HistoryEntry>& entries) {
    auto* chart = new QChart;
    chart->setTitle(tr("Best time of a perfect game, each day"));
    const auto lines = historystats::bestPerDay(entries);
    auto* xAxis = new QDateTimeAxis;
    xAxis->setFormat(QStringLiteral("M/d"));
    auto* yAxis = new QValueAxis;
    yAxis->setTitleText(tr("seconds"));
    yAxis->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    int first = 0;
    int last = 0;
    double slowest = 0;
    bool any = false;
    QStringList said;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        if (line.empty()) {
            continue;
        }
        // Days without a perfect game have no point; the line goes from one played day to the
        // next.
        auto* series = new QLineSeries;
        series->setName(rangeText(historystats::Ranges[i]));
        series->setColor(QColor(rangeColours[i]));
        series->setPointsVisible(true);
        QPen pen = series->pen();
        pen.setWidth(3);
        series->setPen(pen);
        for (const historystats::DayBest& best : line) {
            series->append(chartTime(best.day), best.seconds);
            slowest = std::max(slowest, best.seconds);
        }
        first = any ? std::min(first, line.front().day) : line.front().day;
        last = any ? std::max(last, line.back().day) : line.back().day;
        any = true;
        chart->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
        said << tr("%1: %2 on %3, %4 on %5 (days with a perfect game: %6)")
                    .arg(series->name(), secondsText(line.front().seconds),
                         shortDay(line.front().day), secondsText(line.back().seconds),
                         shortDay(line.back().day),
                         QLocale().toString(static_cast<qlonglong>(line.size())));
    }
    if (!any) {
        chart->setTitle(tr("Best time of a perfect game, each day: no perfect game yet"));
        first = last = 0;
    }
    xAxis->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(chartTime(first - 1))),
                    QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(chartTime(last + 1))));
    xAxis->setTickCount(std::clamp(last - first + 3, 2, 8));
    yAxis->setRange(0, std::max(10.0, slowest * 1.1));
    yAxis->applyNiceNumbers();
    bestChart = chartView(chart, this);
    bestChart->setAccessibleName(chart->title());
    bestChart->setAccessibleDescription(said.join(QStringLiteral("; ")));
}

void KirokuWindow::buildDayChart(const std::vector<HistoryEntry>& entries, int today) {
    auto* chart = new QChart;
    chart->setTitle(tr("Games and right answers, the last four weeks"));
    const auto days = historystats::countsPerDay(entries, today - BarDays + 1, today);
    auto* games = new QBarSet(tr("games"));
    auto* right = new QBarSet(tr("right answers"));
    games->setColor(QColor(gamesColour));
    games->setBorderColor(QColor(gamesColour));
    right->setColor(QColor(rightColour));
    right->setBorderColor(QColor(rightColour));
    int most = 0;
    int played = 0;
    int gamesInAll = 0;
    for (const historystats::DayCount& day : days) {
        *games << day.games;
        *right << day.rightAnswers;
        most = std::max(most, day.rightAnswers);
        played += day.games > 0 ? 1 : 0;
        gamesInAll += day.games;
    }
    auto* series = new QBarSeries;
    series->append(games);
    series->append(right);
    series->setBarWidth(0.9);
    chart->addSeries(series);
    // A date under every bar would not fit: a date each week, ending on today's.
    auto* xAxis = new QCategoryAxis;
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    xAxis->setRange(-0.5, BarDays - 0.5);
    xAxis->setStartValue(-0.5);
    for (int i = (BarDays - 1) % 7; i < BarDays; i += 7) {
        xAxis->append(shortDay(days[static_cast<std::size_t>(i)].day), i);
    }
    auto* yAxis = new QValueAxis;
    yAxis->setRange(0, std::max(10, most));
    yAxis->applyNiceNumbers();
    yAxis->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);
    dayChart = chartView(chart, this);
    dayChart->setAccessibleName(chart->title());
    dayChart->setAccessibleDescription(tr("Games in the last %1 days: %2; days played: %3")
                                           .arg(BarDays)
                                           .arg(gamesInAll)
                                           .arg(played));
}

void KirokuWindow::buildRangeTable(const std::vector<HistoryEntry>& entries) {
    const auto stats = historystats::perRange(entries);
    rangeTable = table({tr("Range"), tr("Games"), tr("Right answers"), tr("Timeouts"),
                        tr("Average time\nof a right answer")},
                       static_cast<int>(stats.size()), this);
    rangeTable->setAccessibleName(tr("Each range"));
    for (std::size_t i = 0; i < stats.size(); ++i) {
        const auto row = static_cast<int>(i);
        const historystats::RangeStats& range = stats[i];
        setCell(rangeTable, row, 0, rangeText(range.range));
        setCell(rangeTable, row, 1, QLocale().toString(range.games), true);
        const bool asked = range.questions > 0;
        setCell(rangeTable, row, 2, asked ? shareText(range.rightShare()) : QString(), true);
        setCell(rangeTable, row, 3, asked ? shareText(range.timeoutShare()) : QString(), true);
        setCell(rangeTable, row, 4,
                range.right > 0 ? secondsText(range.averageRightSeconds()) : QString(), true);
    }
}

void KirokuWindow::buildRecentTable(const std::vector<HistoryEntry>& entries) {
    const auto last = historystats::lastGames(entries);
    recentTable = table({tr("Ended"), tr("Range"), tr("Score"), tr("Time"), tr("Perfect")},
                        static_cast<int>(last.size()), this);
    recentTable->setAccessibleName(tr("The last twenty games"));
    for (std::size_t i = 0; i < last.size(); ++i) {
        const auto row = static_cast<int>(i);
        const HistoryEntry& entry = last[i];
        // The time as the child's desktop showed it then, in the offset it had.
        const QDateTime ended =
            QDateTime::fromString(QString::fromStdString(entry.ended.substr(0, 19)), Qt::ISODate);
        setCell(recentTable, row, 0, QLocale().toString(ended, QLocale::ShortFormat));
        const auto range = entry.onlyRange();
        setCell(recentTable, row, 1, range ? rangeText(*range) : tr("changed on the way"));
        setCell(recentTable, row, 2, QLocale().toString(entry.game.score), true);
        setCell(recentTable, row, 3, secondsText(entry.game.seconds), true);
        setCell(recentTable, row, 4, entry.game.perfect ? tr("yes") : tr("no"));
    }
}

QString KirokuWindow::noteText(const HistoryRead& history, const HistoryHealth& health) const {
    QStringList lines;
    if (history.entries.empty()) {
        lines << tr("No game has been played to its end yet. Every finished game will show here.");
    } else {
        lines << tr("Finished games in the history: %1.")
                     .arg(QLocale().toString(static_cast<qlonglong>(history.entries.size())));
    }
    if (history.error) {
        lines << tr("The history could not be read: %1.").arg(writeProblemText(history.error));
    }
    if (history.skipped > 0) {
        lines << tr("Lines of the history that could not be read and were passed over: %1.")
                     .arg(history.skipped);
    }
    if (health.lastLoss != 0) {
        lines << tr("Some games could not be kept in the history; the last one was lost on %1.")
                     .arg(QLocale().toString(QDateTime::fromSecsSinceEpoch(health.lastLoss),
                                             QLocale::ShortFormat));
    }
    if (health.cannotWrite) {
        lines << tr("Games cannot be kept in the history now: %1.")
                     .arg(writeProblemText(health.cannotWrite));
    }
    return lines.join(QLatin1Char('\n'));
}

bool KirokuWindow::saveCharts(const QString& path) const {
    return charts->grab().save(path, "PNG");
}

void KirokuWindow::askWhereToSave() {
    const QString suggested = QDir::home().filePath(
        QStringLiteral("sujikko-kiroku-%1.png").arg(QDate::currentDate().toString(Qt::ISODate)));
    QString path = QFileDialog::getSaveFileName(this, tr("Save the charts"), suggested,
                                                tr("PNG images (*.png)"));
    if (path.isEmpty()) {
        return;
    }
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".png");
    }
    if (!saveCharts(path)) {
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        tr("The charts could not be saved in %1.").arg(path), QMessageBox::Ok,
                        this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}
