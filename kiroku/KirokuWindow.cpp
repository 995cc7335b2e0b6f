/*
 * Builds the parent's view of the game history: a headline, notes, three charts, two tables and a
 * comparison, and the same content as a picture, a print or plain text. Data takes one path:
 * reload reads the folder, present hands the entries to the chart and table builders and to the
 * registered section updates, and watch then arranges for the next reload. File changes start a
 * short timer, and a missing folder is polled for until it appears. Reports are made from the
 * widgets as last filled, not from the entries, so present has to run before them; the constructor
 * sees to that.
 */
#include "kiroku/KirokuWindow.h"

#include "form/Design.h"
#include "kiroku/ComparisonPanel.h"
#include "kiroku/DayChart.h"
#include "kiroku/KirokuTexts.h"
#include "records/HistoryStats.h"

#include <QAbstractTextDocumentLayout>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// One colour a range, at the same index as in AllRanges. The size is taken from AllRanges, so a
// range added there without a colour here still compiles, and its line is drawn in the value 0,
// black.
constexpr std::array<QRgb, AllRanges.size()> rangeColours = {0xd62728, 0x1f77b4, 0x2ca02c,
                                                             0x9467bd};
// The note under the games chart calls these bars blue and orange in words, so a new colour here
// needs that text and its translations changed too.
constexpr QRgb gamesColour = 0x4c72b0;
constexpr QRgb perfectColour = 0xf0a030;
// The size the view asks for on a screen that has room for it.
constexpr QSize roomy(1180, 900);

// Day 0 is 1970-01-01, so 19723 gives 2024-01-01. The chart span and today_ have to use the same
// count.
QDate dateOf(int day) {
    return QDate(1970, 1, 1).addDays(day);
}

// Groups the digits as the default locale does: 10000 reads "10,000" in English.
QString number(qlonglong value) {
    return QLocale().toString(value);
}

// An axis label: month and day, and the year too where the charts cross one, so that no two
// labels read alike.
QString axisDay(int day, bool withYear) {
    return dateOf(day).toString(withYear ? QStringLiteral("yyyy/M/d") : QStringLiteral("M/d"));
}

// A day as the readout names it, with its weekday.
QString longDay(int day) {
    return QLocale().toString(dateOf(day),
                              QCoreApplication::translate("KirokuWindow", "ddd d MMM yyyy"));
}

// When a game ended as its own stamp says, in the offset the child's desktop had then: neither a
// stamp in an hour the viewer's clock skips nor a leap second is moved or lost.
QString endedText(const std::string& stamp) {
    // The stamp is cut at fixed places: the date at 0, hour at 11, minute at 14, second at 17,
    // sign at 19, and the offset's hours and minutes at 20 and 23. From 2024-03-10T18:05:60+09:00
    // come 18:05:59 and an offset of 9 * 3600 = 32400 seconds.
    const QString text = QString::fromStdString(stamp);
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    // QTime takes seconds up to 59. A leap second's 60 passed on as it stands would make the whole
    // time invalid.
    const int second = std::min(text.mid(17, 2).toInt(), 59);
    const QTime time(text.mid(11, 2).toInt(), text.mid(14, 2).toInt(), second);
    // Anything but a minus counts as plus. A stamp that ends in Z has nothing at 20 and 23, for
    // which toInt gives 0, so it is read as UTC.
    const int sign = text.mid(19, 1) == QStringLiteral("-") ? -1 : 1;
    const int offset = sign * (text.mid(20, 2).toInt() * 3600 + text.mid(23, 2).toInt() * 60);
    const QDateTime ended(date, time, QTimeZone(offset));
    return QLocale().toString(ended, QLocale::ShortFormat);
}

// A table to read, not to edit, whose rows are selected whole. Tab leaves it instead of going from
// cell to cell, which the window's tab order needs to get past it. It starts without rows: the
// fill methods set their number and call fitRows at the end.
QTableWidget* table(int columns, QWidget* parent) {
    auto* widget = new QTableWidget(0, columns, parent);
    widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    widget->setSelectionBehavior(QAbstractItemView::SelectRows);
    widget->setTabKeyNavigation(false);
    widget->verticalHeader()->setVisible(false);
    widget->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    widget->horizontalHeader()->setStretchLastSection(true);
    // Every row on the page, which scrolls as a whole: nothing hides inside the table.
    widget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return widget;
}

void setHeadings(QTableWidget* table, const QStringList& headings) {
    table->setHorizontalHeaderLabels(headings);
}

// The table owns its items and deletes the one a new item replaces, so a refill needs no clearing
// first. The right alignment given to numbers is also what tableHtml reads to align the cell in a
// report.
void setCell(QTableWidget* table, int row, int column, const QString& text, bool number = false) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(number ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::AlignVCenter);
    table->setItem(row, column, item);
}

// Fixes the height to heading, rows, frame and room for a horizontal scroll bar. Since the
// vertical bar is off, a row below that height could not be reached. It has to run after the last
// cell is set, because the row heights are measured from the texts.
void fitRows(QTableWidget* table) {
    table->resizeRowsToContents();
    const int height = table->horizontalHeader()->sizeHint().height() +
                       table->verticalHeader()->length() + 2 * table->frameWidth() +
                       table->horizontalScrollBar()->sizeHint().height();
    table->setFixedHeight(height);
}

// Plain text is asked for outright: a label left to guess could take a path or a message with
// angle brackets in it for rich text and swallow parts of it.
QLabel* wrapped(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    return label;
}

// The box is made without a parent. It takes `content` over through its layout, and gets its own
// parent when the caller puts it into a layout.
QGroupBox* titled(const QString& title, QWidget* content) {
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}

// Parts side by side where the width allows, one under the other where it does not.
class Reflow : public QWidget {
public:
    // `columnWidth` is the width one part needs, `most` the largest number of columns. With 370
    // and 3, a width of 1109 gives 2 columns, 1110 gives 3, and 300 gives 0, which is raised to 1.
    Reflow(int columnWidth, int most, QWidget* parent)
        : QWidget(parent), grid_(new QGridLayout(this)), columnWidth_(columnWidth), most_(most) {
        grid_->setContentsMargins(0, 0, 0, 0);
    }
    // `stretch` shares out the width when the parts stand side by side.
    void add(QWidget* part, int stretch = 1) {
        parts_.push_back(part);
        stretches_.push_back(stretch);
        // The column count is the same as before, but parts_ has outgrown placed_, which makes
        // place lay everything out again.
        place(columns_);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        place(std::clamp(width() / columnWidth_, 1, most_));
    }

private:
    void place(int columns) {
        // Resize events come in streams. Laying out again at each would be wasted work and could
        // itself bring on further resizes, so nothing is touched until the column count or the
        // number of parts differs.
        if (columns == columns_ && placed_ == parts_.size()) {
            return;
        }
        columns_ = columns;
        placed_ = parts_.size();
        for (QWidget* part : parts_) {
            grid_->removeWidget(part);
        }
        // A grid keeps the columns it once had. After going from 3 columns to 1, the old stretches
        // of the two empty ones would still take width, so they are cleared first.
        for (int i = 0; i < grid_->columnCount(); ++i) {
            grid_->setColumnStretch(i, 0);
        }
        // Fills row by row: with 2 columns, part 2 goes to row 1, column 0.
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            const int at = static_cast<int>(i);
            grid_->addWidget(parts_[i], at / columns, at % columns);
        }
        for (int i = 0; i < columns; ++i) {
            const auto at = static_cast<std::size_t>(i);
            // Column i takes the stretch of part i, which stands in the first row. A single column
            // gets 1, and so does a column beyond the last part.
            grid_->setColumnStretch(i, columns > 1 && at < stretches_.size() ? stretches_[at] : 1);
        }
    }

    QGridLayout* grid_;
    std::vector<QWidget*> parts_;
    std::vector<int> stretches_;
    int columnWidth_;
    int most_;
    int columns_ = 1;
    // How many parts the present layout covers; it differs from the size of parts_ only between
    // add and the place that follows.
    std::size_t placed_ = 0;
};

// The axes every chart shares: day i of the span at x = i, labelled once a week ending on the
// last day.
QCategoryAxis* dayAxis(int first, int last) {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const int days = last - first + 1;
    // Half a day of room at both ends, so that the bars of the first and last day are not cut in
    // half.
    axis->setRange(-0.5, days - 0.5);
    axis->setStartValue(-0.5);
    const bool crossesYear = dateOf(first).year() != dateOf(last).year();
    // Starts at the remainder so that the steps of 7 end on the last day: 28 days start at 27 % 7
    // = 6 and label 6, 13, 20 and 27, while 10 days label 2 and 9.
    for (int i = (days - 1) % 7; i < days; i += 7) {
        axis->append(axisDay(first + i, crossesYear), i);
    }
    return axis;
}

// A line that joins only neighbouring days: a day without a value is a gap, never a slope.
QLineSeries* addBrokenLine(QChart* chart, QAbstractAxis* x, QAbstractAxis* y, const QString& name,
                           QColor colour, const std::vector<QPointF>& points) {
    // Stays null, and is returned so, when there are no points. `points` must rise in x, and both
    // axes must already be in the chart for the runs to be attached to them.
    QLineSeries* first = nullptr;
    QLineSeries* run = nullptr;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The x values are whole days, so neighbours differ by 1 and a gap is 2 or more; 1.5 tells
        // them apart without testing doubles for equality. Days 3, 4 and 7 give one run of 3 and 4
        // and another of 7 alone. At i = 0 run is null and the test stops there, so points[i - 1]
        // is never read before the start.
        if (run == nullptr || points[i].x() - points[i - 1].x() > 1.5) {
            run = new QLineSeries;
            run->setName(name);
            run->setColor(colour);
            // A run of one day has no stretch of line to draw; its point is what shows it.
            run->setPointsVisible(true);
            QPen pen = run->pen();
            pen.setWidth(3);
            run->setPen(pen);
            // The chart owns the run from here on. The axes can be attached, and the legend has a
            // marker for the run, only once it is added.
            chart->addSeries(run);
            run->attachAxis(x);
            run->attachAxis(y);
            if (first == nullptr) {
                first = run;
            } else {
                // The runs share one name and colour, so the first one's legend entry stands for
                // them and the others are hidden.
                chart->legend()->markers(run).value(0)->setVisible(false);
            }
        }
        run->append(points[i]);
    }
    return first;
}

// An empty series on the axes, which every chart has even with nothing to draw, for reading the
// day under the pointer.
QLineSeries* anchorOn(QChart* chart, QAbstractAxis* x, QAbstractAxis* y) {
    auto* anchor = new QLineSeries;
    chart->addSeries(anchor);
    anchor->attachAxis(x);
    anchor->attachAxis(y);
    // Even a series without name or points gets a legend entry, which would show as a blank one.
    chart->legend()->markers(anchor).value(0)->setVisible(false);
    return anchor;
}

// The readout label is driven by the chart's signal alone, so the hint it starts with stays until
// the chart first says something. The chart has the only stretch and takes the height the two
// labels leave.
QWidget* chartPart(DayChart* chart, QLabel* readout, QLabel* note, QWidget* parent) {
    auto* part = new QWidget(parent);
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(chart, 1);
    column->addWidget(readout);
    column->addWidget(note);
    QObject::connect(chart, &DayChart::readout, readout, &QLabel::setText);
    return part;
}

QString tableHtml(const QTableWidget* table) {
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tr>");
    for (int c = 0; c < table->columnCount(); ++c) {
        // Each column needs a heading item, so setHeadings must have run. Line breaks are turned
        // into tags after the escaping; the other way round, the tags would be escaped too and
        // printed as text.
        html += QStringLiteral("<th>%1</th>")
                    .arg(table->horizontalHeaderItem(c)->text().toHtmlEscaped().replace(
                        QLatin1Char('\n'), QStringLiteral("<br>")));
    }
    html += QStringLiteral("</tr>");
    for (int r = 0; r < table->rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            const bool right = item != nullptr && (item->textAlignment() & Qt::AlignRight);
            // Both values go into one arg call, so a "%1" in a cell's text stays as it is. A cell
            // without an item comes out empty, which keeps the columns in line.
            html += QStringLiteral("<td%1>%2</td>")
                        .arg(right ? QStringLiteral(" align=\"right\"") : QString(),
                             item == nullptr ? QString() : item->text().toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// The labels hold one statement a line, and HTML would run them together; each line becomes a
// paragraph, escaped by itself, and empty lines are dropped.
QString paragraphs(const QString& text) {
    QString html;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        html += QStringLiteral("<p>%1</p>").arg(line.toHtmlEscaped());
    }
    return html;
}

} // namespace

// `folder` may be empty: the view is then built and filled with an empty history, and nothing is
// read or watched. `today` must be callable, as it is asked while the window is still being built.
KirokuWindow::KirokuWindow(std::string folder, std::function<int()> today)
    : folder_(std::move(folder)), today_(std::move(today)) {
    setWindowTitle(tr("Sujikko: for parents"));
    auto* layout = new QVBoxLayout(this);

    // Everything but the buttons scrolls, so that the window fits any screen the game fits and
    // Save and Close stay in sight.
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget;
    // The layout is put on content before setWidget, as a scroll area needs it there to show and
    // size its page.
    sections_ = new QVBoxLayout(content);
    scroll_->setWidget(content);
    layout->addWidget(scroll_, 1);

    headline_ = wrapped(content);
    // Lets Tab stop at the text, where a screen reader speaks its accessible name. The tab order
    // set further down starts from this label.
    headline_->setFocusPolicy(Qt::TabFocus);
    QFont larger = headline_->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.15);
    headline_->setFont(larger);
    sections_->addWidget(titled(tr("The last 7 days against the 7 days before"), headline_));

    notes_ = wrapped(content);
    notes_->setFocusPolicy(Qt::TabFocus);
    sections_->addWidget(notes_);

    auto* charts = new Reflow(370, 3, content);
    gamesChart_ = new DayChart(content);
    shareChart_ = new DayChart(content);
    bestChart_ = new DayChart(content);
    // In the order of the charts in the loop below, which takes them by i. chartNotes_ is filled
    // in the same order, and reportBlocks matches charts and notes by index.
    const std::array<QString, 3> notes = {
        tr("The blue bar counts every game finished that day, the orange one its perfect games."),
        tr("Right answers out of the questions asked in each range that day. A line joins only "
           "days next to each other: a gap is a day the range was not played."),
        tr("Lower is faster. A line joins only days next to each other: a gap is a day without a "
           "perfect game in that range. Ranges never finished 10 of 10 have no line here; the "
           "chart of right answers shows them."),
    };
    std::size_t i = 0;
    for (DayChart* chart : {gamesChart_, shareChart_, bestChart_}) {
        QLabel* readout = wrapped(content);
        readout->setText(tr("Tab to a chart, then the arrow keys, or the pointer, read each day."));
        QLabel* note = wrapped(content);
        note->setText(notes[i++]);
        chartNotes_.push_back(note);
        charts->add(chartPart(chart, readout, note, charts));
    }
    sections_->addWidget(charts);

    // The column counts must match the headings set in fillRangeTable and fillRecentTable.
    rangeTable_ = table(7, content);
    recentTable_ = table(5, content);
    rangeTable_->setAccessibleName(tr("Each range"));
    recentTable_->setAccessibleName(tr("The last twenty games"));
    rangeNote_ = wrapped(content);
    rangeNote_->setText(
        tr("Each game is counted once: under its range, or in the row \"changed on the way\" when "
           "its range was changed during the game, so the games add up to the total. Right answers "
           "and timeouts are shares of the questions asked; the average time is that of the right "
           "answers; the best time is that of the fastest perfect game."));
    auto* rangePart = new QWidget(content);
    auto* rangeColumn = new QVBoxLayout(rangePart);
    rangeColumn->setContentsMargins(0, 0, 0, 0);
    rangeColumn->addWidget(rangeTable_);
    rangeColumn->addWidget(rangeNote_);
    rangeColumn->addStretch();
    // Side by side only where both have room for every column.
    auto* tables = new Reflow(620, 2, content);
    // Side by side the two share the width 3 to 2. Below 1240 pixels, twice 620, they stand one
    // under the other.
    tables->add(titled(tr("Each range"), rangePart), 3);
    tables->add(titled(tr("The last twenty games"), recentTable_), 2);
    sections_->addWidget(tables);

    where_ = wrapped(content);
    where_->setText(tr("The history is kept in %1")
                        .arg(QString::fromStdString(joinPath(folder_, GameHistory::FileName))));
    sections_->addWidget(where_);
    sections_->addStretch();

    auto* buttons = new QHBoxLayout;
    reloadButton_ = new QPushButton(tr("&Reload"), this);
    printButton_ = new QPushButton(tr("&Print…"), this);
    saveButton_ = new QPushButton(tr("&Save as PNG…"), this);
    closeButton_ = new QPushButton(tr("&Close"), this);
    reloadButton_->setToolTip(tr("Read the history again (F5)"));
    buttons->addWidget(reloadButton_);
    buttons->addStretch();
    buttons->addWidget(printButton_);
    buttons->addWidget(saveButton_);
    buttons->addWidget(closeButton_);
    layout->addLayout(buttons);
    connect(reloadButton_, &QPushButton::clicked, this, &KirokuWindow::reload);
    connect(printButton_, &QPushButton::clicked, this, &KirokuWindow::askWhereToPrint);
    connect(saveButton_, &QPushButton::clicked, this, &KirokuWindow::askWhereToSave);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    // The slot's type is left open because some belong to QWidget and some to this class. The
    // window is each shortcut's parent and deletes it.
    const auto shortcut = [this](const QKeySequence& keys, auto slot) {
        auto* key = new QShortcut(keys, this);
        connect(key, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::Key_Escape), &QWidget::close);
    shortcut(QKeySequence::Save, &KirokuWindow::askWhereToSave);
    shortcut(QKeySequence::Print, &KirokuWindow::askWhereToPrint);
    shortcut(QKeySequence(Qt::Key_F5), &KirokuWindow::reload);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_R), &KirokuWindow::reload);

    // Each call links just two widgets, so every one starts where the one before ended. The panel
    // then puts itself between the last table and the first button.
    setTabOrder(headline_, notes_);
    setTabOrder(notes_, gamesChart_);
    setTabOrder(gamesChart_, shareChart_);
    setTabOrder(shareChart_, bestChart_);
    setTabOrder(bestChart_, rangeTable_);
    setTabOrder(rangeTable_, recentTable_);
    // Goes through addSection like any other section, so that present refreshes it and the reports
    // include it. This has to come after where_ and the closing stretch are in the layout, since
    // addSection counts its place back from them.
    comparisonPanel_ = new ComparisonPanel({}, content);
    addSection({}, comparisonPanel_, [panel = comparisonPanel_](const HistoryRead& history) {
        panel->showHistory(history.entries);
    });
    comparisonPanel_->focusBetween(recentTable_, reloadButton_);
    setTabOrder(reloadButton_, printButton_);
    setTabOrder(printButton_, saveButton_);
    setTabOrder(saveButton_, closeButton_);

    // A game's end is one write, and a move at the 10 000th: a short pause lets both land before
    // the history is read again.
    settle_.setSingleShot(true);
    settle_.setInterval(150);
    connect(&settle_, &QTimer::timeout, this, &KirokuWindow::reload);
    // Starting a running timer begins its wait again, so a burst of changes ends in one reload,
    // 150 ms after the last of them.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_,
            qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    // A folder the game has not made yet is looked for now and then, never made here.
    lookForFolder_.setInterval(1000);
    connect(&lookForFolder_, &QTimer::timeout, this, [this] {
        if (QFileInfo(QString::fromStdString(folder_)).isDir()) {
            // Stopped before reload, not after: reload calls watch, which starts the timer again
            // if the folder has gone in the meantime, and a stop afterwards would end the search.
            lookForFolder_.stop();
            reload();
        }
    });

    setMinimumSize(360, 300);
    resize(roomy);
    // Both ways lead through present, so period_, the charts and the table headings are set before
    // a report can be asked for.
    if (!folder_.empty()) {
        reload();
    } else {
        present({}, {});
    }
}

void KirokuWindow::reload() {
    if (folder_.empty()) {
        return;
    }
    // The history and its health are read anew together, so the notes describe the same moment as
    // the tables as nearly as they can.
    present(readHistory(folder_), historyHealth(folder_));
    // Comes with every reading, since files may have been made or replaced since the last one and
    // need to be watched from now on.
    watch();
}

void KirokuWindow::watch() {
    const QString folder = QString::fromStdString(folder_);
    if (!QFileInfo(folder).isDir()) {
        lookForFolder_.start();
        return;
    }
    // The folder is watched besides its files: a file that does not exist yet cannot be, but its
    // making shows as a change of the folder and so leads to a reload, which adds it.
    QStringList paths{folder};
    for (const char* name :
         {GameHistory::FileName, GameHistory::OlderFileName, GameHistory::LossFileName}) {
        const QString path = QString::fromStdString(joinPath(folder_, name));
        if (QFileInfo::exists(path)) {
            paths << path;
        }
    }
    // A moved or replaced file is a new one to the watcher.
    const QStringList watched = watcher_.files() + watcher_.directories();
    for (const QString& path : paths) {
        // The watcher drops a path when its file is renamed or removed, so a new file under the
        // old name is missing from `watched` and is added here. Paths still watched are passed
        // over, as adding them twice would fail.
        if (!watched.contains(path)) {
            watcher_.addPath(path);
        }
    }
}

// Rebuilds the whole view from one reading, for reload and for the constructor. The order matters
// at the start: period_ must be set before the chart builders, which put it into their
// descriptions, and before the note on earlier games.
void KirokuWindow::present(const HistoryRead& history, const HistoryHealth& health) {
    const int today = today_();
    const auto span = historystats::chartSpan(history.entries, today, MaxChartDays, MinChartDays);
    period_ = tr("%1 to %2")
                  .arg(QLocale().toString(dateOf(span.first), QLocale::LongFormat),
                       QLocale().toString(dateOf(span.last), QLocale::LongFormat));
    headline_->setText(headlineText(history.entries));
    // One line for a screen reader, which would otherwise keep to the first.
    headline_->setAccessibleName(headline_->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    QString notes = noteText(history, health);
    // The tables count games that the charts leave out. These two notes say how many, so that a
    // parent who compares the totals finds the difference explained.
    if (span.later > 0) {
        notes += QLatin1Char('\n') +
                 tr("Games dated after today, left out of the charts (the clock was set wrong "
                    "when they were played): %1.")
                     .arg(number(span.later));
    }
    if (span.earlier > 0) {
        notes += QLatin1Char('\n') + tr("The charts show %1; games before, in the tables only: %2.")
                                         .arg(period_, number(span.earlier));
    }
    notes_->setText(notes);
    notes_->setAccessibleName(QString(notes).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    buildGamesChart(history.entries, span.first, span.last);
    buildShareChart(history.entries, span.first, span.last);
    buildBestChart(history.entries, span.first, span.last);
    fillRangeTable(history.entries);
    fillRecentTable(history.entries);
    // Kept so that addSection can show the present history at once in a section added later. The
    // updates run last and are given this copy, not the caller's object.
    shown_ = history;
    for (const auto& update : updates_) {
        update(shown_);
    }
}

void KirokuWindow::addSection(const QString& title, QWidget* content,
                              std::function<void(const HistoryRead&)> update) {
    // A section without a title goes in bare, without a group box. extra_ keeps the outermost
    // widget, frame and title included, for reportBlocks to draw.
    QWidget* box = title.isEmpty() ? content : titled(title, content);
    extra_.push_back(box);
    // Before the line that says where the history is, and the stretch after it.
    sections_->insertWidget(sections_->count() - 2, box);
    if (update) {
        // Fills the section straight away instead of at the next reload. It has to be called
        // before the move, after which `update` may no longer be used.
        update(shown_);
        updates_.push_back(std::move(update));
    }
}

QString KirokuWindow::headlineText(const std::vector<HistoryEntry>& entries) const {
    const auto head = historystats::headline(entries, today_());
    const auto periodLine = [](const QString& line, const historystats::Period& period) {
        // Answers before any share is worked out, so rightShare is not asked of a period without
        // games.
        if (period.games == 0) {
            return line.arg(tr("no game"));
        }
        // Seconds are rounded to the nearest minute: 89 gives 1 and 90 gives 2.
        return line.arg(tr("days played %1, games %2, right answers %3, time on the clock %4 min")
                            .arg(number(period.daysPlayed), number(period.games),
                                 shareText(period.rightShare()),
                                 number(std::lround(period.seconds / 60))));
    };
    QStringList lines;
    lines << periodLine(tr("The last 7 days: %1."), head.thisWeek);
    lines << periodLine(tr("The 7 days before: %1."), head.lastWeek);
    QStringList bests;
    for (std::size_t i = 0; i < AllRanges.size(); ++i) {
        const auto now = head.thisWeek.best[i];
        const auto before = head.lastWeek.best[i];
        const QString range = rangeText(AllRanges[i]);
        // A range is named when it has a best time in at least one of the two weeks, with its own
        // wording for both, this week alone and last week alone. Equal times count as not faster.
        if (now && before) {
            bests << (*now < *before ? tr("%1 %2, faster than %3 the week before")
                                     : tr("%1 %2, not faster than %3 the week before"))
                         .arg(range, secondsText(*now), secondsText(*before));
        } else if (now) {
            bests << tr("%1 %2 (no perfect game the week before)").arg(range, secondsText(*now));
        } else if (before) {
            bests << tr("%1 no perfect game this week (%2 the week before)")
                         .arg(range, secondsText(*before));
        }
    }
    if (!bests.isEmpty()) {
        lines
            << tr("Best time of a perfect game in the last 7 days: %1.").arg(bests.join(tr("; ")));
    }
    if (head.daysInARow == 0) {
        lines << tr("Days in a row: none (no game yesterday or today).");
    } else {
        lines << (head.playedToday ? tr("Days in a row: %1, today included.")
                                   : tr("Days in a row: %1, up to yesterday (no game yet today)."))
                     .arg(number(head.daysInARow));
    }
    if (head.mastered) {
        // With the range at index 0 mastered, next is 1: AllRanges[1] is suggested, and
        // rangeGames[next - 1] is the mastered range's own count. This needs `mastered` to name a
        // range that has another after it.
        const std::size_t next = rangeIndex(*head.mastered) + 1;
        lines << tr("Every game of %1 in the last 7 days was perfect (%2 games): %3 may be the "
                    "next step.")
                     .arg(rangeText(*head.mastered), number(head.thisWeek.rangeGames[next - 1]),
                          rangeText(AllRanges[next]));
    }
    return lines.join(QLatin1Char('\n'));
}

void KirokuWindow::buildGamesChart(const std::vector<HistoryEntry>& entries, int first, int last) {
    auto* chart = new QChart;
    chart->setTitle(tr("Games each day"));
    // Must hold one entry for each day of the span, days without a game included. Bars are placed
    // by their index, so only then does the bar of day i stand at x = i, where DayChart looks for
    // it.
    const auto days = historystats::countsPerDay(entries, first, last);
    auto* games = new QBarSet(tr("games"));
    auto* perfect = new QBarSet(tr("perfect games"));
    games->setColor(QColor(gamesColour));
    games->setBorderColor(QColor(gamesColour));
    perfect->setColor(QColor(perfectColour));
    perfect->setBorderColor(QColor(perfectColour));
    // `said` has a text for each day and feeds the readout; `played` has just the days with games,
    // so that the spoken summary is not drowned in empty days.
    QStringList said;
    QStringList played;
    int gamesInAll = 0;
    for (const historystats::DayCount& day : days) {
        *games << day.games;
        *perfect << day.perfect;
        gamesInAll += day.games;
        const QString text =
            day.games == 0 ? tr("%1: no game").arg(longDay(day.day))
                           : tr("%1: games %2, perfect %3")
                                 .arg(longDay(day.day), number(day.games), number(day.perfect));
        said << text;
        if (day.games > 0) {
            played << text;
        }
    }
    auto* series = new QBarSeries;
    series->append(games);
    series->append(perfect);
    series->setBarWidth(0.9);
    chart->addSeries(series);
    auto* xAxis = dayAxis(first, last);
    // As high as the highest bar of any set drawn.
    double top = 0;
    for (const QBarSet* set : series->barSets()) {
        for (int i = 0; i < set->count(); ++i) {
            top = std::max(top, set->at(i));
        }
    }
    auto* yAxis = new QValueAxis;
    // Room above the tallest bar, so that its top is seen as its top.
    yAxis->setRange(0, std::max(5.0, top + 1));
    // A highest bar of 3 gives 0 to 5 and one of 12 gives 0 to 13, before this widens the range to
    // round steps. The floor of 5 keeps the whole-number labels from repeating on a very low axis.
    yAxis->applyNiceNumbers();
    yAxis->setLabelFormat(QStringLiteral("%d"));
    // A series can be attached only to axes the chart already has, so they are added first; the
    // other two builders keep the same order.
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);
    // The bar series serves as the anchor itself, as it is there even when all its bars are zero.
    // From here on the DayChart owns the chart with its series and axes.
    gamesChart_->present(chart, series, said,
                         tr("Games from %1: %2 on %3 days. %4")
                             .arg(period_, number(gamesInAll), number(played.size()),
                                  played.isEmpty() ? QString() : played.join(tr("; ")) + tr(".")));
}

void KirokuWindow::buildShareChart(const std::vector<HistoryEntry>& entries, int first, int last) {
    auto* chart = new QChart;
    chart->setTitle(tr("Right answers each day, by range"));
    const auto lines = historystats::sharePerDay(entries, first, last);
    auto* xAxis = dayAxis(first, last);
    auto* yAxis = new QValueAxis;
    yAxis->setRange(0, 100);
    yAxis->setTickCount(6);
    yAxis->setLabelFormat(QStringLiteral("%d %%"));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    auto* anchor = anchorOn(chart, xAxis, yAxis);
    // One slot for each day of the span, each collecting the texts of the ranges played that day.
    std::vector<QStringList> perDay(static_cast<std::size_t>(last - first + 1));
    QStringList said;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A range not played in the span gets no line, no legend entry and no sentence. The skip
        // also keeps front and back, and the division by `questions`, away from an empty list.
        if (lines[i].empty()) {
            continue;
        }
        const QString name = rangeText(AllRanges[i]);
        std::vector<QPointF> points;
        int questions = 0;
        int right = 0;
        for (const historystats::DayShare& day : lines[i]) {
            points.emplace_back(day.day - first, day.share() * 100);
            // The slot is the distance from `first`: with a first day of 100, day 105 goes to slot
            // 5. sharePerDay is given the span and must return no day outside it, or this index
            // would leave the list.
            perDay[static_cast<std::size_t>(day.day - first)]
                << tr("%1 %2 right of %3 questions")
                       .arg(name, shareText(day.share()), number(day.questions));
            // The share over the whole span comes from summed counts, not from the mean of the
            // daily shares: 5 of 10 and 25 of 30 give 30 of 40, 75 %, where the mean would be 67
            // %.
            questions += day.questions;
            right += day.right;
        }
        addBrokenLine(chart, xAxis, yAxis, name, QColor(rangeColours[i]), points);
        said << tr("%1: %2 right of %3 questions on %4 days, %5 on %6, %7 on %8")
                    .arg(name, shareText(static_cast<double>(right) / questions), number(questions),
                         number(static_cast<qlonglong>(lines[i].size())),
                         shareText(lines[i].front().share()), longDay(lines[i].front().day),
                         shareText(lines[i].back().share()), longDay(lines[i].back().day));
    }
    QStringList days;
    // The readout goes by day number, so a day without games needs its text as well; leaving it
    // out would shift the texts of the days after it.
    for (std::size_t i = 0; i < perDay.size(); ++i) {
        const int day = first + static_cast<int>(i);
        days << (perDay[i].isEmpty() ? tr("%1: no game").arg(longDay(day))
                                     : longDay(day) + tr(": ") + perDay[i].join(tr("; ")));
    }
    if (said.isEmpty()) {
        said << tr("no game from %1").arg(period_);
    }
    shareChart_->present(chart, anchor, days, said.join(tr("; ")) + tr("."));
}

void KirokuWindow::buildBestChart(const std::vector<HistoryEntry>& entries, int first, int last) {
    auto* chart = new QChart;
    chart->setTitle(tr("Best time of a perfect game (lower is faster)"));
    // Unlike the other two, this call is not given the span, so days outside it are sifted out
    // below.
    const auto lines = historystats::bestPerDay(entries);
    auto* xAxis = dayAxis(first, last);
    auto* yAxis = new QValueAxis;
    // The unit beside each number, not as an axis title, which stands on its side (and its
    // Japanese on end). The labels take Latin-1 alone, so a Japanese title names the unit.
    yAxis->setLabelFormat(tr("%d s"));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    auto* anchor = anchorOn(chart, xAxis, yAxis);
    std::vector<QStringList> perDay(static_cast<std::size_t>(last - first + 1));
    double slowest = 0;
    QStringList said;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<historystats::DayBest> shown;
        for (const historystats::DayBest& best : lines[i]) {
            // A day before `first` or after `last` would index perDay outside its slots further
            // down.
            if (best.day >= first && best.day <= last) {
                shown.push_back(best);
            }
        }
        // Tested after the sifting: a range may have perfect games in the history but none within
        // the span, and front and back need at least one.
        if (shown.empty()) {
            continue;
        }
        const QString name = rangeText(AllRanges[i]);
        std::vector<QPointF> points;
        for (const historystats::DayBest& best : shown) {
            points.emplace_back(best.day - first, best.seconds);
            slowest = std::max(slowest, best.seconds);
            perDay[static_cast<std::size_t>(best.day - first)]
                << tr("%1 %2").arg(name, secondsText(best.seconds));
        }
        // Points go in by day, so a day without a perfect game breaks the line; the colour is the
        // one the range has in the chart of right answers.
        addBrokenLine(chart, xAxis, yAxis, name, QColor(rangeColours[i]), points);
        said << tr("%1: %2 on %3, %4 on %5 (days with a perfect game: %6)")
                    .arg(name, secondsText(shown.front().seconds), longDay(shown.front().day),
                         secondsText(shown.back().seconds), longDay(shown.back().day),
                         number(static_cast<qlonglong>(shown.size())));
    }
    // Set after the loop, when the slowest time shown is known: 40 s gives 0 to 44, a tenth of
    // room above the line, while 8 s or no time at all gives 0 to 10.
    yAxis->setRange(0, std::max(10.0, slowest * 1.1));
    yAxis->applyNiceNumbers();
    QStringList days;
    for (std::size_t i = 0; i < perDay.size(); ++i) {
        const int day = first + static_cast<int>(i);
        days << (perDay[i].isEmpty() ? tr("%1: no perfect game").arg(longDay(day))
                                     : longDay(day) + tr(": ") + perDay[i].join(tr("; ")));
    }
    // The chart is still drawn with its axes, so the title says why there is no line in it, and
    // the days can be read as before.
    if (said.isEmpty()) {
        chart->setTitle(tr("Best time of a perfect game each day: no perfect game yet"));
        said << tr("no perfect game from %1").arg(period_);
    }
    bestChart_->present(chart, anchor, days,
                        tr("Lower is faster. ") + said.join(tr("; ")) + tr("."));
}

void KirokuWindow::fillRangeTable(const std::vector<HistoryEntry>& entries) {
    const auto stats = historystats::perRange(entries);
    setHeadings(rangeTable_,
                {tr("Range"), tr("Games"), tr("Perfect\ngames"), tr("Right\nanswers"),
                 tr("Timeouts"), tr("Average time\nof a right answer"), tr("Best\ntime")});
    // One row more than there are groups, for the total at the bottom.
    rangeTable_->setRowCount(static_cast<int>(stats.size()) + 1);
    // Gathers counts and seconds, not shares: the last row's shares and average are worked out
    // from these sums, so a range played often weighs more than one played once. Best times are
    // not carried over into it.
    historystats::RangeStats all;
    const auto fill = [this](int row, const QString& name, const historystats::RangeStats& range) {
        setCell(rangeTable_, row, 0, name);
        setCell(rangeTable_, row, 1, number(range.games), true);
        setCell(rangeTable_, row, 2, number(range.perfect), true);
        // Without a question the cells stay blank instead of showing 0 %, which would read as all
        // answers wrong. The average likewise needs a right answer, and the best time a perfect
        // game.
        const bool asked = range.questions > 0;
        setCell(rangeTable_, row, 3, asked ? shareText(range.rightShare()) : QString(), true);
        setCell(rangeTable_, row, 4, asked ? shareText(range.timeoutShare()) : QString(), true);
        setCell(rangeTable_, row, 5,
                range.right > 0 ? secondsText(range.averageRightSeconds()) : QString(), true);
        setCell(rangeTable_, row, 6, range.best ? secondsText(*range.best) : QString(), true);
    };
    for (std::size_t i = 0; i < stats.size(); ++i) {
        const historystats::RangeStats& range = stats[i];
        fill(static_cast<int>(i), rangeText(range.range), range);
        all.games += range.games;
        all.perfect += range.perfect;
        all.questions += range.questions;
        all.right += range.right;
        all.timeouts += range.timeouts;
        all.rightSeconds += range.rightSeconds;
    }
    fill(static_cast<int>(stats.size()), tr("All games"), all);
    QFont bold = rangeTable_->font();
    bold.setBold(true);
    // The cells were all made anew above, so the bold type has to be set at every refill, and
    // before fitRows measures the rows.
    for (int c = 0; c < rangeTable_->columnCount(); ++c) {
        rangeTable_->item(static_cast<int>(stats.size()), c)->setFont(bold);
    }
    fitRows(rangeTable_);
}

void KirokuWindow::fillRecentTable(const std::vector<HistoryEntry>& entries) {
    // The rows follow the order lastGames gives. Setting the row count below also drops rows left
    // over from a longer list.
    const auto last = historystats::lastGames(entries);
    setHeadings(recentTable_, {tr("Ended"), tr("Range"), tr("Score"), tr("Time"), tr("Perfect")});
    recentTable_->setRowCount(static_cast<int>(last.size()));
    for (std::size_t i = 0; i < last.size(); ++i) {
        const auto row = static_cast<int>(i);
        const HistoryEntry& entry = last[i];
        setCell(recentTable_, row, 0, endedText(entry.ended));
        // A game without a single range gives no value here, which rangeText words as changed on
        // the way, as in the table of ranges.
        setCell(recentTable_, row, 1, rangeText(entry.onlyRange()));
        setCell(recentTable_, row, 2, number(entry.game.score), true);
        setCell(recentTable_, row, 3, secondsText(entry.game.seconds), true);
        setCell(recentTable_, row, 4, entry.game.perfect ? tr("yes") : tr("no"));
    }
    fitRows(recentTable_);
}

// The first line is always there; each of the others is added when its own condition holds, so
// several troubles can show together. The lines are joined by line breaks, and present adds its
// own in the same way.
QString KirokuWindow::noteText(const HistoryRead& history, const HistoryHealth& health) const {
    QStringList lines;
    if (history.entries.empty()) {
        lines << tr("No game has been played to its end yet. Every finished game will show here.");
    } else {
        lines << tr("Finished games in the history: %1.")
                     .arg(number(static_cast<qlonglong>(history.entries.size())));
    }
    // Independent of the count above: part of the history may have been read before the error.
    if (history.error) {
        lines << tr("The history could not be read: %1.").arg(readProblemText(history.error));
    }
    if (history.skipped > 0) {
        lines << tr("Lines of the history that could not be read and were passed over: %1.")
                     .arg(number(history.skipped));
    }
    // Zero stands for no loss. Any other value is seconds since 1970, shown in the viewer's local
    // time, unlike the games' own stamps in endedText.
    if (health.lastLoss != 0) {
        lines << tr("Some games could not be kept in the history; the last one was lost on %1.")
                     .arg(QLocale().toString(QDateTime::fromSecsSinceEpoch(health.lastLoss),
                                             QLocale::ShortFormat));
    }
    if (health.cannotWrite) {
        // No full stop follows the first placeholder, since the known write problems come as
        // sentences with their own. The read problem above is a fragment and gets its stop from
        // the sentence around it.
        lines << tr("Games cannot be kept in the history now: %1 The child is not told; games "
                    "go on.")
                     .arg(writeProblemText(health));
    }
    if (health.cannotKeepOlder) {
        lines << keepOlderProblemText(health.cannotKeepOlder, folder_);
    }
    return lines.join(QLatin1Char('\n'));
}

void KirokuWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The fitting waits for the first showing, when the window's screen is settled. Later showings
    // leave the size and place as the parent has set them.
    if (!fitted_) {
        fitted_ = true;
        fitScreen();
    }
}

void KirokuWindow::fitScreen() {
    const QScreen* where = screen();
    if (where == nullptr) {
        return;
    }
    const QRect room = where->availableGeometry();
    // The frame the window manager adds, as far as it is known yet; a title bar's worth when not.
    const QSize frame = frameGeometry().size() - geometry().size();
    // A Wayland compositor tells no client where its panels are: there the available area is the
    // whole output, and a panel's height is left free as well.
    const int panel = QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
                          ? layout::unknownPanelHeight
                          : 0;
    const QSize margin(std::max(frame.width(), 8), std::max(frame.height(), 40) + panel);
    // Takes the smaller of each measure: 1366 by 728 available, less a margin of 8 by 40, leaves
    // 1358 by 688, so the window becomes 1180 by 688.
    const QSize size = roomy.boundedTo(room.size() - margin);
    resize(size);
    // Centres the window together with its margin: in the same example x moves by (1366 - 1180 -
    // 8) / 2 = 89 and y by 0, measured from the corner of the available area.
    move(room.topLeft() + QPoint((room.width() - size.width() - margin.width()) / 2,
                                 (room.height() - size.height() - margin.height()) / 2));
}

// Gives the report as a column of pieces, each with its height at `width` and a function to paint
// it, so that reportImage can add up the heights and printReport can break pages between pieces.
// The functions draw charts and sections from the live widgets, so the pieces are for painting at
// once, while the window stands and before it is filled again.
std::vector<KirokuWindow::Block> KirokuWindow::reportBlocks(double width) const {
    std::vector<Block> blocks;
    const auto document = [&blocks, width, this](const QString& html) {
        // Painted only after this method has returned, so the paint function holds a share of the
        // document to keep it alive.
        auto text = std::make_shared<QTextDocument>();
        text->setDefaultFont(font());
        text->setHtml(html);
        text->setTextWidth(width);
        blocks.push_back({text->size().height(), [text](QPainter& painter, const QRectF& at) {
                              painter.save();
                              painter.translate(at.topLeft());
                              text->drawContents(&painter);
                              painter.restore();
                          }});
    };
    document(QStringLiteral("<h1>%1</h1><p>%2</p><h3>%3</h3>%4%5")
                 .arg(windowTitle().toHtmlEscaped(),
                      tr("Charts from %1; made on %2.")
                          .arg(period_, QLocale().toString(dateOf(today_()), QLocale::LongFormat))
                          .toHtmlEscaped(),
                      tr("The last 7 days against the 7 days before").toHtmlEscaped(),
                      paragraphs(headline_->text()), paragraphs(notes_->text())));
    const std::array<DayChart*, 3> charts = {gamesChart_, shareChart_, bestChart_};
    const double gap = 12;
    const double chartWidth = (width - gap) / 2;
    // Two charts a row: the three make one full row and a second with its right half empty.
    for (std::size_t i = 0; i < charts.size(); i += 2) {
        std::vector<std::pair<DayChart*, QLabel*>> row;
        // As tall as the chart of the row drawn at this width is, in its shape on the screen.
        double chartHeight = 0;
        for (std::size_t j = i; j < std::min(i + 2, charts.size()); ++j) {
            row.emplace_back(charts[j], chartNotes_[j]);
            // A chart shown at 370 by 260 and drawn 594 wide, half of 1200 less the gap, is 417
            // tall. The taller chart decides for the row. The width is raised to 1 at least, so
            // that an empty viewport does not divide by zero.
            const QSize shape = charts[j]->viewport()->size();
            chartHeight =
                std::max(chartHeight, chartWidth * shape.height() / std::max(1, shape.width()));
        }
        blocks.push_back(
            {chartHeight, [row, chartWidth, chartHeight, gap](QPainter& painter, const QRectF& at) {
                 for (std::size_t k = 0; k < row.size(); ++k) {
                     DayChart* chart = row[k].first;
                     const QRectF target(at.left() + static_cast<double>(k) * (chartWidth + gap),
                                         at.top(), chartWidth, chartHeight);
                     // With the shape kept, the shorter of two charts in a row is not stretched to
                     // the row's height.
                     chart->render(&painter, target, chart->viewport()->rect(),
                                   Qt::KeepAspectRatio);
                 }
             }});
    }
    QString chartNotes;
    for (const QLabel* note : chartNotes_) {
        chartNotes += QStringLiteral("<li>%1</li>").arg(note->text().toHtmlEscaped());
    }
    document(QStringLiteral("<ul>%1</ul>").arg(chartNotes));
    // The tables are written out again as HTML, not drawn from the screen, so columns scrolled out
    // of sight in a narrow window are in the report too.
    document(QStringLiteral("<h3>%1</h3>%2<p>%3</p><h3>%4</h3>%5<p>%6</p>")
                 .arg(tr("Each range").toHtmlEscaped(), tableHtml(rangeTable_),
                      rangeNote_->text().toHtmlEscaped(),
                      tr("The last twenty games").toHtmlEscaped(), tableHtml(recentTable_),
                      where_->text().toHtmlEscaped()));
    for (QWidget* section : extra_) {
        // A section not yet laid out may have an empty size, and its size hint serves instead. One
        // 1500 wide is scaled by 0.8 to fit 1200; a narrower one keeps its size.
        const QSize size = section->size().isEmpty() ? section->sizeHint() : section->size();
        const double scale = std::min(1.0, width / std::max(1, size.width()));
        blocks.push_back(
            {size.height() * scale, [section, scale](QPainter& painter, const QRectF& at) {
                 painter.save();
                 painter.translate(at.topLeft());
                 painter.scale(scale, scale);
                 // Draws the children without the section's own window background, so the paper's
                 // white stays behind them.
                 section->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
                 painter.restore();
             }});
    }
    return blocks;
}

QImage KirokuWindow::reportImage() const {
    constexpr double width = 1200;
    constexpr double margin = 24;
    const auto blocks = reportBlocks(width);
    // Starts with the margin above and below, and each block brings one more after it: blocks of
    // 100 and 200 make 48 + 124 + 224 = 396. The painting loop must step by the same amounts, or
    // the last block would run off the picture.
    double height = 2 * margin;
    for (const Block& block : blocks) {
        height += block.height + margin;
    }
    QImage image(static_cast<int>(width + 2 * margin), static_cast<int>(std::ceil(height)),
                 QImage::Format_RGB32);
    // A new image holds undefined pixels until it is filled, and the blocks do not paint every
    // spot.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    double y = margin;
    for (const Block& block : blocks) {
        block.paint(painter, QRectF(margin, y, width, block.height));
        y += block.height + margin;
    }
    return image;
}

bool KirokuWindow::saveReport(const QString& path) const {
    // The format is given outright, so the path's ending does not decide it. The result is false
    // when the file cannot be written, which askWhereToSave reports.
    return reportImage().save(path, "PNG");
}

void KirokuWindow::printReport(QPrinter& printer) const {
    // About as many pixels as a screen has across a page's width, so that the text prints at
    // the size it is read at on the screen.
    const double width = 96.0 * printer.pageLayout().paintRect(QPageLayout::Inch).width();
    constexpr double gap = 16;
    QPainter painter(&printer);
    // In the printer's own pixels, while the blocks are measured in units of 1/96 inch. A
    // printable area of 7.5 by 10 inches at 1200 dots is 9000 by 12000 pixels: `width` is 720,
    // pageHeight 960 and the scale 12.5.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double pageHeight = page.height() * width / page.width();
    painter.scale(page.width() / width, page.width() / width);
    double y = 0;
    for (const Block& block : reportBlocks(width)) {
        // A block that would run off the page starts the next; one taller than a page shrinks.
        if (y > 0 && y + block.height > pageHeight) {
            // Asked for only when something already stands on the page, so a block taller than a
            // page does not leave an empty one before it.
            printer.newPage();
            y = 0;
        }
        // A block of 1200 on a page of 960 is drawn at 0.8, in width as well, so its shape is
        // kept. The next block starts below the shrunk height.
        const double shrink = std::min(1.0, pageHeight / block.height);
        painter.save();
        painter.translate(0, y);
        painter.scale(shrink, shrink);
        block.paint(painter, QRectF(0, 0, width, block.height));
        painter.restore();
        y += block.height * shrink + gap;
    }
}

// The words of the view without charts or added sections. Going through HTML lets the labels and
// tables share the report's helpers, and toPlainText then takes the tags and escapes out again.
QString KirokuWindow::reportText() const {
    QTextDocument text;
    QString html;
    for (const QLabel* label : {headline_, notes_, rangeNote_, where_}) {
        html += paragraphs(label->text());
    }
    text.setHtml(windowTitle() + paragraphs(period_) + html + tableHtml(rangeTable_) +
                 tableHtml(recentTable_));
    return text.toPlainText();
}

void KirokuWindow::askWhereToSave() {
    const QString suggested = QDir::home().filePath(
        QStringLiteral("sujikko-kiroku-%1.png").arg(dateOf(today_()).toString(Qt::ISODate)));
    QString path =
        QFileDialog::getSaveFileName(this, tr("Save as PNG"), suggested, tr("PNG images (*.png)"));
    // An empty path means the dialog was cancelled, which is no failure to report.
    if (path.isEmpty()) {
        return;
    }
    // A name typed as "may" becomes "may.png"; "may.PNG" is left as typed.
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".png");
    }
    if (!saveReport(path)) {
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        tr("The picture could not be saved in %1. Choose a folder this account "
                           "may write, on a disk with room.")
                            .arg(path),
                        QMessageBox::Ok, this);
        // The path is part of the message, and angle brackets in a folder's name could otherwise
        // be taken for markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

void KirokuWindow::askWhereToPrint() {
    // The dialog writes the parent's choices into this printer, which must therefore outlive it
    // and is the one handed to printReport. Cancelling prints nothing.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Print"));
    if (dialog.exec() == QDialog::Accepted) {
        printReport(printer);
    }
}
