#pragma once

#include "records/GameHistory.h"

#include <QString>
#include <QWidget>

class ComparisonPanel;
class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QTableWidget;

// The parent's view of the history: the best time of a perfect game per day and range as lines,
// games and right answers per day as bars, how each range goes, and the last twenty games, as
// tables that assistive tools read as tables.
class KirokuWindow : public QWidget {
    Q_OBJECT

public:
    // Days the bars cover, ending on today.
    static constexpr int BarDays = 28;

    // `today` in days since 1970-01-01, local; `historyPath` is shown to say where it is kept.
    KirokuWindow(const HistoryRead& history, const HistoryHealth& health, int today,
                 const QString& historyPath);

    // Saves both charts side by side as a PNG; false when it could not be written.
    bool saveCharts(const QString& path) const;

    QChartView* bestChart = nullptr;
    QChartView* dayChart = nullptr;
    QTableWidget* rangeTable = nullptr;
    QTableWidget* recentTable = nullptr;
    QLabel* notes = nullptr;
    QPushButton* saveButton = nullptr;
    QWidget* charts = nullptr;
    ComparisonPanel* comparisonPanel = nullptr;

private:
    void buildBestChart(const std::vector<HistoryEntry>& entries);
    void buildDayChart(const std::vector<HistoryEntry>& entries, int today);
    void buildRangeTable(const std::vector<HistoryEntry>& entries);
    void buildRecentTable(const std::vector<HistoryEntry>& entries);
    QString noteText(const HistoryRead& history, const HistoryHealth& health) const;
    void askWhereToSave();
};
