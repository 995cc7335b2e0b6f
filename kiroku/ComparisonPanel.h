#pragma once

#include "records/Comparisons.h"

#include <QWidget>

class QLabel;
class QTableWidget;

// Which comparisons the child got right and how quickly, from the games that kept their numbers:
// by how far apart the two numbers were, by whether the later digits pointed the same way as the
// one that decides, and the pairs missed most. Plain facts about the games, with the figures
// left out where too few questions stand behind them.
class ComparisonPanel : public QWidget {
    Q_OBJECT

public:
    explicit ComparisonPanel(const std::vector<HistoryEntry>& entries, QWidget* parent = nullptr);

    // Shows `entries` in place of what was shown.
    void showHistory(const std::vector<HistoryEntry>& entries);
    // Puts the panel's texts and tables in the window's Tab order, from `before` to `after`.
    void focusBetween(QWidget* before, QWidget* after);

    QLabel* summary() const { return summary_; }
    QTableWidget* distanceTable() const { return distanceTable_; }
    QTableWidget* digitsTable() const { return digitsTable_; }
    QTableWidget* missedTable() const { return missedTable_; }
    QLabel* notes() const { return notes_; }

private:
    void fillDistances(const comparisons::Facts& facts);
    void fillDigits(const comparisons::Facts& facts);
    void fillMissed(const comparisons::Facts& facts);
    QString summaryText(const comparisons::Facts& facts) const;
    QString bandText(RangeMode range, std::size_t band) const;
    QString pairText(int a, int b) const;
    QString exampleText(RangeMode range, comparisons::LaterDigits digits) const;

    QLabel* summary_ = nullptr;
    QTableWidget* distanceTable_ = nullptr;
    QTableWidget* digitsTable_ = nullptr;
    QTableWidget* missedTable_ = nullptr;
    QLabel* notes_ = nullptr;
};
