/*
 * Turns a list of played games into text and tables about which comparisons went well. The
 * constructor makes the widgets once; showHistory then gathers the facts a single time and hands
 * the same facts to the summary and to each table, so their figures agree. Every call empties and
 * refills the tables, then sizes them to their rows. The wording helpers at the end serve both the
 * sentences and the cells, so a band or a pair reads the same in both.
 */
#include "kiroku/ComparisonPanel.h"

#include "kiroku/KirokuTexts.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

// The texts say "twice".
static_assert(comparisons::MinMisses == 2);

namespace {

QLabel* textLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    // QLabel picks a focus policy of its own when these flags change, so they must be set before
    // the policy below, not after it.
    label->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Reached by Tab, so that a screen reader reads it in its turn.
    label->setFocusPolicy(Qt::TabFocus);
    return label;
}

QTableWidget* factTable(const QString& name, QWidget* parent) {
    auto* table = new QTableWidget(parent);
    table->setAccessibleName(name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table for the next widget instead of stepping through its cells, as the order
    // set by focusBetween needs.
    table->setTabKeyNavigation(false);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Whole, never scrolled on its own: where the window is small, the window scrolls.
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off, a row beyond the table's size could not be reached, so fitToRows
    // has to follow every refill.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return table;
}

// Sizes `table` to show every row and column of what it now holds.
void fitToRows(QTableWidget* table) {
    // Columns come first, since the height a row needs for wrapped text depends on the width of
    // its column.
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    const int frame = 2 * table->frameWidth();
    // The hidden vertical header still keeps the row heights, so its length is the height of all
    // rows together.
    table->setFixedHeight(table->horizontalHeader()->sizeHint().height() +
                          table->verticalHeader()->length() + frame);
    table->setFixedWidth(table->horizontalHeader()->length() + frame);
}

// Fills a row that must already exist. Columns from `firstNumber` on are right-aligned: with 2,
// columns 0 and 1 hold words and the figures start at column 2. The table takes ownership of the
// items.
void setRow(QTableWidget* table, int row, const QStringList& cells, int firstNumber) {
    for (int column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        item->setTextAlignment(column >= firstNumber ? (Qt::AlignRight | Qt::AlignVCenter)
                                                     : Qt::AlignVCenter);
        table->setItem(row, column, item);
    }
}

// The questions, the share right and the mean time of a right answer, the last two only where
// enough questions stand behind them.
// The mean time of a right answer, where there was one.
QString rightSeconds(const comparisons::Tally& tally) {
    return tally.right > 0 ? secondsText(tally.meanRightSeconds()) : QString();
}

// Gives the last three cells of a row. fillDistances puts them after two cells of its own and
// fillDigits after three, which makes their 5 and 6 columns.
QStringList tallyCells(const comparisons::Tally& tally) {
    const QString tooFew = ComparisonPanel::tr("too few to say");
    const bool enough = tally.enough();
    return {QLocale().toString(tally.questions), enough ? shareText(tally.rightShare()) : tooFew,
            enough ? rightSeconds(tally) : tooFew};
}

// The box is made without a parent and gets one when the caller adds it to a layout. Its own
// layout moves `content` and `after` into it from their former parent.
QGroupBox* titled(const QString& title, QWidget* content, QLabel* after = nullptr) {
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(content);
    if (after != nullptr) {
        layout->addWidget(after);
    }
    return box;
}

} // namespace

ComparisonPanel::ComparisonPanel(const std::vector<HistoryEntry>& entries, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(tr("Which comparisons are hard"), this);
    auto* inside = new QVBoxLayout(box);
    summary_ = textLabel(box);
    inside->addWidget(summary_);
    distanceTable_ = factTable(tr("How far apart the two numbers were"), box);
    inside->addWidget(titled(distanceTable_->accessibleName(), distanceTable_));
    digitsTable_ = factTable(tr("Whether the later digits point the same way"), box);
    inside->addWidget(titled(digitsTable_->accessibleName(), digitsTable_));
    missedTable_ = factTable(tr("Pairs missed most often"), box);
    inside->addWidget(titled(missedTable_->accessibleName(), missedTable_));
    notes_ = textLabel(box);
    inside->addWidget(notes_);
    layout->addWidget(box);
    showHistory(entries);
}

void ComparisonPanel::showHistory(const std::vector<HistoryEntry>& entries) {
    const comparisons::Facts facts = comparisons::gather(entries);
    summary_->setText(summaryText(facts));
    fillDistances(facts);
    fillDigits(facts);
    fillMissed(facts);
    // The sizes are taken from the cells, so this waits until all three tables are filled.
    for (QTableWidget* table : {distanceTable_, digitsTable_, missedTable_}) {
        fitToRows(table);
    }
    QStringList lines;
    lines << tr("Games that kept the numbers they asked: %1. Games played before the history "
                "kept them are not counted.")
                 .arg(facts.games);
    lines << tr("A share or a time is shown from %1 questions on, and a pair once it has been "
                "missed %2 times. A miss is a wrong answer or a timeout; the time is the average "
                "of the right answers.")
                 .arg(comparisons::MinQuestions)
                 .arg(comparisons::MinMisses);
    notes_->setText(lines.join(QLatin1Char('\n')));
}

void ComparisonPanel::fillDistances(const comparisons::Facts& facts) {
    // Clearing drops the cells and header texts but keeps the row and column counts, so the
    // headers are set again and the rows taken back to none.
    distanceTable_->clear();
    distanceTable_->setColumnCount(5);
    distanceTable_->setHorizontalHeaderLabels({tr("Range"), tr("The numbers differ by"),
                                               tr("Questions"), tr("Right answers"),
                                               tr("Average time\nof a right answer")});
    distanceTable_->setRowCount(0);
    for (const comparisons::RangeFacts& range : facts.ranges) {
        if (range.all.questions == 0) {
            continue;
        }
        // A range that was played shows every band, even one with no questions, so that no
        // distance is missing from its rows.
        for (std::size_t band = 0; band < range.bands.size(); ++band) {
            const int row = distanceTable_->rowCount();
            distanceTable_->insertRow(row);
            setRow(distanceTable_, row,
                   QStringList{rangeText(range.range), bandText(range.range, band)} +
                       tallyCells(range.bands[band]),
                   2);
        }
    }
}

void ComparisonPanel::fillDigits(const comparisons::Facts& facts) {
    digitsTable_->clear();
    digitsTable_->setColumnCount(6);
    digitsTable_->setHorizontalHeaderLabels({tr("Range"), tr("The later digits"), tr("For example"),
                                             tr("Questions"), tr("Right answers"),
                                             tr("Average time\nof a right answer")});
    digitsTable_->setRowCount(0);
    using comparisons::LaterDigits;
    for (const comparisons::RangeFacts& range : facts.ranges) {
        if (!comparisons::hasLaterDigits(range.range) || range.all.questions == 0) {
            continue;
        }
        // Carrying each kind beside a copy of its tally lets one loop body pick the wording, the
        // example and the figures that belong together.
        for (const auto& [digits, tally] :
             {std::pair{LaterDigits::Agree, range.agree}, {LaterDigits::Mislead, range.mislead}}) {
            const int row = digitsTable_->rowCount();
            digitsTable_->insertRow(row);
            setRow(digitsTable_, row,
                   QStringList{rangeText(range.range),
                               digits == LaterDigits::Agree ? tr("point the same way")
                                                            : tr("point the other way"),
                               exampleText(range.range, digits)} +
                       tallyCells(tally),
                   3);
        }
    }
}

void ComparisonPanel::fillMissed(const comparisons::Facts& facts) {
    missedTable_->clear();
    missedTable_->setColumnCount(3);
    missedTable_->setHorizontalHeaderLabels(
        {tr("The two numbers"), tr("Times asked"), tr("Times missed")});
    missedTable_->setRowCount(static_cast<int>(facts.mostMissed.size()));
    for (std::size_t i = 0; i < facts.mostMissed.size(); ++i) {
        const comparisons::MissedPair& pair = facts.mostMissed[i];
        setRow(missedTable_, static_cast<int>(i),
               {pairText(pair.smaller, pair.larger), QLocale().toString(pair.asked),
                QLocale().toString(pair.missed)},
               1);
    }
}

// Each call puts its second widget right after its first, so the chain is built from `before`
// onwards. Qt links only widgets of one window, so the panel must already be in the window that
// holds `before` and `after`.
void ComparisonPanel::focusBetween(QWidget* before, QWidget* after) {
    setTabOrder(before, summary_);
    setTabOrder(summary_, distanceTable_);
    setTabOrder(distanceTable_, digitsTable_);
    setTabOrder(digitsTable_, missedTable_);
    setTabOrder(missedTable_, notes_);
    setTabOrder(notes_, after);
}

QString ComparisonPanel::summaryText(const comparisons::Facts& facts) const {
    if (facts.questions == 0) {
        return tr("No game in the history has kept the numbers it asked yet. Games played from "
                  "now on will show here which comparisons went well.");
    }
    QStringList lines;
    for (const comparisons::RangeFacts& range : facts.ranges) {
        // The closest and the farthest band that say something, if two do.
        std::size_t close = range.bands.size();
        std::size_t far = range.bands.size();
        // Both start at the number of bands, meaning none found. If bands 1 and 3 have enough
        // questions, `close` ends as 1 and `far` as 3. If only band 2 has, both are 2 and the
        // check below leaves the sentence out.
        for (std::size_t band = 0; band < range.bands.size(); ++band) {
            if (range.bands[band].enough()) {
                close = std::min(close, band);
                far = band;
            }
        }
        // The sentences give the mean time of a right answer: without one there is no time to
        // give, and the table says the rest.
        if (close < far && far < range.bands.size() && range.bands[close].right > 0 &&
            range.bands[far].right > 0) {
            const comparisons::Tally& near = range.bands[close];
            const comparisons::Tally& apart = range.bands[far];
            // All seven values go into one arg call, which replaces the markers in a single pass.
            // Chained calls would also search the values already put in, where a percent sign
            // before a digit could pass for a marker.
            lines << tr("%1: %2 right when the numbers differed by %3 (%4 on average), %5 when "
                        "they differed by %6 (%7).")
                         .arg(rangeText(range.range), shareText(near.rightShare()),
                              bandText(range.range, close), secondsText(near.meanRightSeconds()),
                              shareText(apart.rightShare()), bandText(range.range, far),
                              secondsText(apart.meanRightSeconds()));
        }
        if (range.agree.enough() && range.mislead.enough() && range.agree.right > 0 &&
            range.mislead.right > 0) {
            using comparisons::LaterDigits;
            lines << tr("%1: %2 right when the later digits pointed the other way (like %3, "
                        "%4 on average), %5 when they pointed the same way (like %6, %7).")
                         .arg(rangeText(range.range), shareText(range.mislead.rightShare()),
                              exampleText(range.range, LaterDigits::Mislead),
                              secondsText(range.mislead.meanRightSeconds()),
                              shareText(range.agree.rightShare()),
                              exampleText(range.range, LaterDigits::Agree),
                              secondsText(range.agree.meanRightSeconds()));
        }
    }
    // Tested before the line on missed pairs is added, since after that the list is never empty.
    if (lines.isEmpty()) {
        lines << tr("Too few questions have kept their numbers yet to compare close numbers with "
                    "numbers far apart.");
    }
    if (facts.mostMissed.empty()) {
        lines << tr("No pair of numbers has been missed twice.");
    } else {
        // Taking the first pair as the most missed relies on the order in which gather leaves the
        // list.
        const comparisons::MissedPair& most = facts.mostMissed.front();
        lines << tr("Missed most often: %1, %2 times out of %3.")
                     .arg(pairText(most.smaller, most.larger))
                     .arg(most.missed)
                     .arg(most.asked);
    }
    return lines.join(QLatin1Char('\n'));
}

QString ComparisonPanel::bandText(RangeMode range, std::size_t band) const {
    const comparisons::Band limits = comparisons::band(range, band);
    // A highest value of 0 marks a band without an upper end: limits 10 and 0 read as "10 or
    // more". Without this test they would come out as "10 to 0". Limits 1 and 1 read as "1", and 2
    // and 4 as "2 to 4".
    if (limits.highest == 0) {
        return tr("%1 or more").arg(QLocale().toString(limits.lowest));
    }
    if (limits.lowest == limits.highest) {
        return QLocale().toString(limits.lowest);
    }
    return tr("%1 to %2")
        .arg(QLocale().toString(limits.lowest), QLocale().toString(limits.highest));
}

// As the game showed them: plain digits, without a thousands separator.
QString ComparisonPanel::pairText(int a, int b) const {
    return tr("%1 and %2").arg(a).arg(b);
}

QString ComparisonPanel::exampleText(RangeMode range, comparisons::LaterDigits digits) const {
    const bool agree = digits == comparisons::LaterDigits::Agree;
    switch (range) {
    case RangeMode::UpTo20:
        break;
    case RangeMode::UpTo100:
        // In 42 and 57 the ones rise from 2 to 7 as the tens rise; in 47 and 62 they fall from 7
        // to 2 while the tens rise.
        return agree ? pairText(42, 57) : pairText(47, 62);
    case RangeMode::ThreeDigits:
        // After the hundreds, 12 and 57 point the same way as 3 and 4, while 52 and 17 point the
        // other way.
        return agree ? pairText(312, 457) : pairText(352, 417);
    case RangeMode::FourDigits:
        return agree ? pairText(3172, 4521) : pairText(3521, 4172);
    }
    // Reached for UpTo20, which has no example; fillDigits asks hasLaterDigits before it calls
    // this.
    return {};
}
