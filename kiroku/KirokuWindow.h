#pragma once

#include "records/GameHistory.h"

#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class ComparisonPanel;
class DayChart;
class QLabel;
class QPainter;
class QPrinter;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QVBoxLayout;

// The parent's view of the history: this week against last in words, games, right answers and
// best times per day as charts, how each range goes and the last twenty games as tables that
// assistive tools read as tables. It follows the history as games end, and is saved as a picture
// or printed whole.
class KirokuWindow : public QWidget {
    Q_OBJECT

public:
    // The most days a chart covers, ending on today, and the fewest.
    static constexpr int MaxChartDays = 56;
    static constexpr int MinChartDays = 14;

    // The history in `folder`, which is looked at and never made; `today` in days since
    // 1970-01-01, local. An empty folder shows only what `present` is given.
    KirokuWindow(std::string folder, std::function<int()> today);

    // Reads the history again.
    void reload();
    // Shows `history` as it stands and what keeps games out of it.
    void present(const HistoryRead& history, const HistoryHealth& health);
    // One more part of the page, after the tables: its title (none for a part that has its own)
    // and what it shows, which `update`
    // (when given) is handed the history at once and at every reload. It is printed and saved
    // with the rest.
    void addSection(const QString& title, QWidget* content,
                    std::function<void(const HistoryRead&)> update = {});

    // The whole page as one picture: title, period, headline, charts and tables.
    QImage reportImage() const;
    // False when it could not be written.
    bool saveReport(const QString& path) const;
    // The page on `printer`'s pages, the charts scaled to the page's width.
    void printReport(QPrinter& printer) const;
    // What the saved or printed page says in words.
    QString reportText() const;

    DayChart* gamesChart() const { return gamesChart_; }
    DayChart* shareChart() const { return shareChart_; }
    DayChart* bestChart() const { return bestChart_; }
    QTableWidget* rangeTable() const { return rangeTable_; }
    QTableWidget* recentTable() const { return recentTable_; }
    ComparisonPanel* comparisonPanel() const { return comparisonPanel_; }
    QLabel* headline() const { return headline_; }
    QLabel* notes() const { return notes_; }
    QLabel* rangeNote() const { return rangeNote_; }
    QScrollArea* page() const { return scroll_; }
    QPushButton* reloadButton() const { return reloadButton_; }
    QPushButton* printButton() const { return printButton_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* closeButton() const { return closeButton_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Block {
        double height;
        std::function<void(QPainter&, const QRectF&)> paint;
    };

    void buildGamesChart(const std::vector<HistoryEntry>& entries, int first, int last);
    void buildShareChart(const std::vector<HistoryEntry>& entries, int first, int last);
    void buildBestChart(const std::vector<HistoryEntry>& entries, int first, int last);
    void fillRangeTable(const std::vector<HistoryEntry>& entries);
    void fillRecentTable(const std::vector<HistoryEntry>& entries);
    QString headlineText(const std::vector<HistoryEntry>& entries) const;
    QString noteText(const HistoryRead& history, const HistoryHealth& health) const;
    void watch();
    void fitScreen();
    std::vector<Block> reportBlocks(double width) const;
    void askWhereToSave();
    void askWhereToPrint();

    std::string folder_;
    std::function<int()> today_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    QTimer lookForFolder_;
    QString period_;
    bool fitted_ = false;

    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* sections_ = nullptr;
    QLabel* headline_ = nullptr;
    QLabel* notes_ = nullptr;
    DayChart* gamesChart_ = nullptr;
    DayChart* shareChart_ = nullptr;
    DayChart* bestChart_ = nullptr;
    std::vector<QLabel*> chartNotes_;
    QTableWidget* rangeTable_ = nullptr;
    QTableWidget* recentTable_ = nullptr;
    ComparisonPanel* comparisonPanel_ = nullptr;
    QLabel* rangeNote_ = nullptr;
    QLabel* where_ = nullptr;
    std::vector<QWidget*> extra_;
    std::vector<std::function<void(const HistoryRead&)>> updates_;
    HistoryRead shown_;
    QPushButton* reloadButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};
