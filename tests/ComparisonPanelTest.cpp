#include "kiroku/ComparisonPanel.h"
#include "kiroku/KirokuTexts.h"
#include "records/GameHistory.h"

#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::vector<HistoryEntry> sixWeeks() {
    const HistoryRead read = readHistory(SUJIKKO_FIXTURES "/six-weeks");
    EXPECT_EQ(read.skipped, 0);
    EXPECT_EQ(read.entries.size(), 116u);
    return read.entries;
}

// The cells of a row, joined for a readable failure.
std::string joined(const QStringList& cells) {
    return cells.join('|').toStdString();
}

QStringList row(const QTableWidget* table, int row) {
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column) {
        cells << table->item(row, column)->text();
    }
    return cells;
}

QStringList headings(const QTableWidget* table) {
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column) {
        texts << table->horizontalHeaderItem(column)->text().replace(QLatin1Char('\n'), ' ');
    }
    return texts;
}

// Every text the panel shows: its labels, titles, headings and cells.
QStringList everyText(const ComparisonPanel& panel) {
    QStringList texts;
    for (const QLabel* label : panel.findChildren<QLabel*>()) {
        texts << label->text();
    }
    for (const QWidget* box : panel.findChildren<QWidget*>()) {
        texts << box->accessibleName();
    }
    for (const QTableWidget* table : panel.findChildren<QTableWidget*>()) {
        texts << headings(table);
        for (int r = 0; r < table->rowCount(); ++r) {
            texts << row(table, r);
        }
    }
    return texts;
}

} // namespace

// The tables say what the six weeks hold, figures counted again by hand from the file; a figure
// with fewer than ten questions behind it is left out, and says so.
TEST(ComparisonPanel, TablesShowTheSixWeeks) {
    const ComparisonPanel panel(sixWeeks());
    ASSERT_EQ(panel.distanceTable()->rowCount(), 16) << "four bands of each of the four ranges";
    EXPECT_EQ(headings(panel.distanceTable()),
              (QStringList{"Range", "The numbers differ by", "Questions", "Right answers",
                           "Average time of a right answer"}));
    const struct {
        int row;
        QStringList cells;
    } distances[] = {
        {0, {"up to 20", "1", "24", "83 %", "2.9 s"}},
        {3, {"up to 20", "9 or more", "89", "99 %", "1.5 s"}},
        {4, {"up to 100", "1 to 5", "227", "73 %", "3.6 s"}},
        {11, {"3 digits", "401 or more", "19", "95 %", "2.4 s"}},
        {14,
         {"4 digits", QLocale().toString(1501) + " to " + QLocale().toString(4000), "8",
          "too few to say", "too few to say"}},
    };
    for (const auto& d : distances) {
        EXPECT_EQ(joined(row(panel.distanceTable(), d.row)), joined(d.cells)) << d.row;
    }

    ASSERT_EQ(panel.digitsTable()->rowCount(), 6)
        << "two rows for each range of two digits or more";
    EXPECT_EQ(joined(row(panel.digitsTable(), 0)),
              "up to 100|point the same way|42 and 57|18|100 %|2.1 s");
    EXPECT_EQ(joined(row(panel.digitsTable(), 1)),
              "up to 100|point the other way|47 and 62|99|70 %|3.8 s");

    ASSERT_EQ(panel.missedTable()->rowCount(), 10);
    EXPECT_EQ(headings(panel.missedTable()),
              (QStringList{"The two numbers", "Times asked", "Times missed"}));
    EXPECT_EQ(joined(row(panel.missedTable(), 0)), "69 and 70|10|5");
    EXPECT_EQ(joined(row(panel.missedTable(), 3)), "19 and 20|11|4");

    const QString said = panel.summary()->text();
    EXPECT_TRUE(said.contains("up to 100: 73 % right when the numbers differed by 1 to 5 (3.6 s on "
                              "average), 100 % when they differed by 41 or more (2.0 s)."))
        << said.toStdString();
    EXPECT_TRUE(said.contains("up to 100: 70 % right when the later digits pointed the other way "
                              "(like 47 and 62, 3.8 s on average), 100 % when they pointed the "
                              "same way (like 42 and 57, 2.1 s)."))
        << said.toStdString();
    EXPECT_TRUE(said.contains("Missed most often: 69 and 70, 5 times out of 10."));
    // Four digits have too few far-apart questions to set against the close ones.
    EXPECT_TRUE(said.contains("4 digits: 84 % right when the numbers differed by 1 to 500"));
    EXPECT_FALSE(said.contains("4001"));
    EXPECT_TRUE(panel.notes()->text().contains("Games that kept the numbers they asked: 116."));
}

// Games from before the numbers were kept give no figures, and the panel says why; a history
// with a few numbered games says too few rather than a share of three questions.
TEST(ComparisonPanel, SaysNothingWithoutEnoughNumbers) {
    const std::vector<HistoryEntry> old = readHistory(SUJIKKO_FIXTURES "/weeks").entries;
    ASSERT_FALSE(old.empty());
    ComparisonPanel panel(old);
    EXPECT_EQ(panel.distanceTable()->rowCount(), 0);
    EXPECT_EQ(panel.digitsTable()->rowCount(), 0);
    EXPECT_EQ(panel.missedTable()->rowCount(), 0);
    EXPECT_TRUE(panel.summary()->text().startsWith("No game in the history has kept the numbers"));
    EXPECT_TRUE(panel.notes()->text().contains("Games that kept the numbers they asked: 0."));

    // One game of numbers beside the old ones, shown in place of what was there.
    std::vector<HistoryEntry> mixed = old;
    mixed.push_back(sixWeeks().back());
    panel.showHistory(mixed);
    EXPECT_EQ(panel.distanceTable()->rowCount(), 4);
    for (int r = 0; r < panel.distanceTable()->rowCount(); ++r) {
        EXPECT_EQ(panel.distanceTable()->item(r, 3)->text(), "too few to say") << r;
    }
    EXPECT_TRUE(panel.summary()->text().startsWith("Too few questions have kept their numbers"));
    EXPECT_TRUE(panel.summary()->text().contains("No pair of numbers has been missed twice."));
    EXPECT_TRUE(panel.notes()->text().contains("Games that kept the numbers they asked: 1."));

    // Enough questions, none answered in time: a share to give, no time of a right answer.
    std::vector<HistoryEntry> slow = sixWeeks();
    for (HistoryEntry& entry : slow) {
        for (QuestionResult& question : entry.game.questions) {
            question.outcome = QuestionResult::Outcome::Timeout;
        }
    }
    panel.showHistory(slow);
    EXPECT_EQ(panel.distanceTable()->item(0, 3)->text(), "0 %");
    EXPECT_EQ(panel.distanceTable()->item(0, 4)->text(), "");
    EXPECT_FALSE(panel.summary()->text().contains(" s")) << panel.summary()->text().toStdString();

    panel.showHistory(sixWeeks());
    EXPECT_EQ(panel.distanceTable()->rowCount(), 16) << "the six weeks in place of the one game";
    panel.showHistory(old);
    EXPECT_EQ(panel.distanceTable()->rowCount(), 0);
    EXPECT_EQ(panel.missedTable()->rowCount(), 0);
}

// Shown whole: every row of a table on the screen without a scroll bar of its own, and each table
// a table to assistive tools, with its name and its cells (the end-to-end test hears the
// headings through the accessibility bus).
TEST(ComparisonPanel, TablesAreWholeAndReadAsTables) {
    ComparisonPanel panel(sixWeeks());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    for (QTableWidget* table : {panel.distanceTable(), panel.digitsTable(), panel.missedTable()}) {
        const int last = table->rowCount() - 1;
        const QRect lastRow = table->visualItemRect(table->item(last, table->columnCount() - 1));
        EXPECT_TRUE(table->viewport()->rect().contains(lastRow))
            << table->accessibleName().toStdString();
        QAccessibleInterface* reach = QAccessible::queryAccessibleInterface(table);
        ASSERT_NE(reach, nullptr);
        EXPECT_EQ(reach->role(), QAccessible::Table);
        EXPECT_FALSE(reach->text(QAccessible::Name).isEmpty());
        ASSERT_NE(reach->tableInterface(), nullptr);
        EXPECT_EQ(reach->tableInterface()->rowCount(), table->rowCount());
        EXPECT_EQ(reach->tableInterface()->columnCount(), table->columnCount());
        QAccessibleInterface* first = reach->tableInterface()->cellAt(0, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->text(QAccessible::Name), table->item(0, 0)->text());
    }
}

// In Japanese, every text of the panel is Japanese: no English word is left untranslated.
TEST(ComparisonPanel, SpeaksJapanese) {
    ASSERT_TRUE(useKirokuTexts(QLocale(QLocale::Japanese, QLocale::Japan)));
    for (const std::vector<HistoryEntry>& entries :
         {sixWeeks(), readHistory(SUJIKKO_FIXTURES "/weeks").entries}) {
        const ComparisonPanel panel(entries);
        const QRegularExpression english(QStringLiteral("[A-Za-z]"));
        for (const QString& text : everyText(panel)) {
            EXPECT_FALSE(text.contains(english)) << text.toStdString();
        }
    }
    const ComparisonPanel panel(sixWeeks());
    EXPECT_EQ(joined(row(panel.digitsTable(), 1)),
              "100まで|上の位と逆向き|47 と 62|99|70 %|3.8 秒");
    useKirokuTexts(QLocale(QLocale::English));
}
