#include "fakes/TempFolder.h"
#include "kiroku/ComparisonPanel.h"
#include "kiroku/KirokuTexts.h"
#include "kiroku/KirokuWindow.h"
#include "records/HistoryStats.h"
#include "records/RecordFile.h"

#include <QAccessible>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Six weeks of play, from 2026-11-09 to 2026-12-19.
const int lastFixtureDay = historyline::daysFromCivil(2026, 12, 20);

HistoryRead weeks() {
    return readHistory(SUJIKKO_FIXTURES "/weeks");
}

std::unique_ptr<KirokuWindow> shown(const HistoryRead& history, const HistoryHealth& health = {}) {
    auto window = std::make_unique<KirokuWindow>(history, health, lastFixtureDay,
                                                 QStringLiteral("/home/kid/sujikko-history.tsv"));
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

// Where a value of `series` lands in the window.
QPoint placeOf(const KirokuWindow& window, QChartView* view, QPointF value,
               QAbstractSeries* series) {
    QChart* chart = view->chart();
    const QPointF inScene = chart->mapToScene(chart->mapToPosition(value, series));
    return view->viewport()->mapTo(&window, view->mapFromScene(inScene));
}

bool near(QRgb pixel, QRgb colour) {
    return std::abs(qRed(pixel) - qRed(colour)) < 24 &&
           std::abs(qGreen(pixel) - qGreen(colour)) < 24 &&
           std::abs(qBlue(pixel) - qBlue(colour)) < 24;
}

// Whether `colour` is drawn within `radius` pixels of `at`.
bool drawnNear(const QImage& image, QPoint at, QRgb colour, int radius = 3) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (image.rect().contains(p) && near(image.pixel(p), colour)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// The bars stand where the fixture has games, in their colours, and nothing stands on days
// without; the best-time lines pass through each day's best, and a day without a perfect game
// has no point at zero.
TEST(Kiroku, ChartsDrawTheFixtureWhereItSays) {
    const HistoryRead history = weeks();
    ASSERT_EQ(history.skipped, 0);
    const auto window = shown(history);
    const QImage image = window->grab().toImage();

    auto* bars = qobject_cast<QBarSeries*>(window->dayChart->chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    const QRgb gamesColour = bars->barSets()[0]->color().rgb();
    const QRgb rightColour = bars->barSets()[1]->color().rgb();
    const auto days = historystats::countsPerDay(
        history.entries, lastFixtureDay - KirokuWindow::BarDays + 1, lastFixtureDay);
    int played = 0;
    int idle = 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const double x = static_cast<double>(i);
        const QPoint games =
            placeOf(*window, window->dayChart, {x - 0.225, days[i].games / 2.0}, bars);
        const QPoint right =
            placeOf(*window, window->dayChart, {x + 0.225, days[i].rightAnswers / 2.0}, bars);
        if (days[i].games > 0) {
            ++played;
            EXPECT_TRUE(near(image.pixel(games), gamesColour)) << "no games bar on day " << i;
            EXPECT_TRUE(near(image.pixel(right), rightColour)) << "no answers bar on day " << i;
        } else {
            ++idle;
            const QPoint low = placeOf(*window, window->dayChart, {x, 0.5}, bars);
            EXPECT_FALSE(drawnNear(image, low, gamesColour, 2)) << "a bar on idle day " << i;
            EXPECT_FALSE(drawnNear(image, low, rightColour, 2)) << "a bar on idle day " << i;
        }
    }
    EXPECT_GT(played, 15);
    EXPECT_GT(idle, 3) << "the fixture should have days without play";

    const auto lines = historystats::bestPerDay(history.entries);
    const auto series = window->bestChart->chart()->series();
    ASSERT_EQ(series.size(), 3) << "one line for each range with a perfect game";
    int points = 0;
    for (QAbstractSeries* drawn : series) {
        auto* line = qobject_cast<QLineSeries*>(drawn);
        ASSERT_NE(line, nullptr);
        std::size_t range = 0;
        while (rangeText(historystats::Ranges[range]) != line->name()) {
            ++range;
        }
        const QRgb colour = line->color().rgb();
        ASSERT_EQ(line->count(), static_cast<int>(lines[range].size()));
        for (std::size_t i = 0; i < lines[range].size(); ++i) {
            const QPointF point = line->at(static_cast<int>(i));
            EXPECT_DOUBLE_EQ(point.y(), lines[range][i].seconds);
            EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(point.x())).date(),
                      QDate(1970, 1, 1).addDays(lines[range][i].day));
            EXPECT_TRUE(drawnNear(image, placeOf(*window, window->bestChart, point, line), colour))
                << line->name().toStdString() << " misses its point " << i;
            ++points;
        }
        // Between two played days far apart, nothing comes down to zero.
        for (std::size_t i = 1; i < lines[range].size(); ++i) {
            if (lines[range][i].day - lines[range][i - 1].day > 1) {
                const QPointF between(
                    (line->at(static_cast<int>(i - 1)).x() + line->at(static_cast<int>(i)).x()) / 2,
                    1.0);
                EXPECT_FALSE(
                    drawnNear(image, placeOf(*window, window->bestChart, between, line), colour))
                    << line->name().toStdString() << " drawn as zero on a day without";
            }
        }
    }
    EXPECT_GT(points, 20);
}

// The tables are real tables for assistive tools, with their headers, and hold the fixture's
// numbers; the charts say in words what they show.
TEST(Kiroku, TablesHoldTheNumbersAndReadAsTables) {
    const HistoryRead history = weeks();
    const auto window = shown(history);
    const auto last = historystats::lastGames(history.entries);
    ASSERT_EQ(window->recentTable->rowCount(), 20);
    EXPECT_EQ(window->recentTable->item(0, 2)->text(), QString::number(last[0].game.score));
    EXPECT_EQ(window->recentTable->item(0, 4)->text(), last[0].game.perfect ? "yes" : "no");
    EXPECT_EQ(
        window->recentTable->item(0, 0)->text(),
        QLocale().toString(QDateTime(QDate(2026, 12, 19), QTime(7, 22, 46)), QLocale::ShortFormat));
    const auto stats = historystats::perRange(history.entries);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(window->rangeTable->item(row, 1)->text(), QString::number(stats[row].games));
    }
    EXPECT_EQ(window->rangeTable->item(3, 2)->text(), "") << "no four-digit question asked";

    for (QTableWidget* table : {window->recentTable, window->rangeTable}) {
        QAccessibleInterface* reach = QAccessible::queryAccessibleInterface(table);
        ASSERT_NE(reach, nullptr);
        EXPECT_EQ(reach->role(), QAccessible::Table);
        QAccessibleTableInterface* cells = reach->tableInterface();
        ASSERT_NE(cells, nullptr);
        EXPECT_EQ(cells->rowCount(), table->rowCount());
        EXPECT_EQ(cells->columnCount(), 5);
        EXPECT_FALSE(reach->text(QAccessible::Name).isEmpty());
    }
    QAccessibleTableInterface* recent =
        QAccessible::queryAccessibleInterface(window->recentTable)->tableInterface();
    EXPECT_EQ(recent->cellAt(0, 2)->text(QAccessible::Name), QString::number(last[0].game.score));
    const auto* cell = recent->cellAt(0, 2)->tableCellInterface();
    ASSERT_NE(cell, nullptr);
    const QList<QAccessibleInterface*> headers = cell->columnHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers[0]->text(QAccessible::Name), "Score");
    // The toolkit hands header cells over to the caller, outside its own cache.
    for (QAccessibleInterface* header : headers) {
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
    }

    const QString best = window->bestChart->accessibleDescription();
    EXPECT_TRUE(best.contains("up to 20: ") && best.contains("3 digits: ")) << best.toStdString();
    EXPECT_TRUE(
        window->dayChart->accessibleDescription().startsWith("Games in the last 28 days: "));
}

// From the first control to the last by Tab alone, and Escape closes the view.
TEST(Kiroku, KeyboardReachesEveryPart) {
    const auto window = shown(weeks());
    window->activateWindow();
    window->notes->setFocus();
    std::vector<QWidget*> reached;
    for (int i = 0; i < 12; ++i) {
        reached.push_back(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(reached[1], window->bestChart);
    EXPECT_EQ(reached[2], window->dayChart);
    EXPECT_EQ(reached[3], window->rangeTable);
    EXPECT_EQ(reached[4], window->recentTable);
    EXPECT_EQ(reached[5], window->comparisonPanel->summary);
    EXPECT_EQ(reached[6], window->comparisonPanel->distanceTable);
    EXPECT_EQ(reached[7], window->comparisonPanel->digitsTable);
    EXPECT_EQ(reached[8], window->comparisonPanel->missedTable);
    EXPECT_EQ(reached[9], window->comparisonPanel->notes);
    EXPECT_EQ(reached[10], window->saveButton);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

// What went wrong with the history is told, in a parent's words.
TEST(Kiroku, NotesTellWhatWentWrong) {
    HistoryRead damaged = weeks();
    damaged.skipped = 3;
    HistoryRead unreadable;
    unreadable.error = RecordError::Link;
    const struct {
        const char* name;
        HistoryRead history;
        HistoryHealth health;
        std::vector<QString> said;
    } cases[] = {
        {"a history of weeks", weeks(), {}, {"Finished games in the history: 94."}},
        {"nothing yet", {}, {}, {"No game has been played to its end yet."}},
        {"torn lines", damaged, {}, {"passed over: 3."}},
        {"a link in its place", unreadable, {}, {"could not be read: a link stands"}},
        {"a full disk",
         weeks(),
         {1798174800, std::make_error_code(std::errc::no_space_on_device)},
         {"the last one was lost on", "cannot be kept in the history now: the disk is full."}},
        {"an unwritable folder",
         weeks(),
         {0, std::make_error_code(std::errc::permission_denied)},
         {"the folder cannot be written"}},
    };
    for (const auto& c : cases) {
        const auto window = shown(c.history, c.health);
        for (const QString& part : c.said) {
            EXPECT_TRUE(window->notes->text().contains(part))
                << c.name << ": " << window->notes->text().toStdString();
        }
        EXPECT_EQ(window->notes->text().contains("lost on"), c.health.lastLoss != 0) << c.name;
    }
}

TEST(Kiroku, ChartsAreSavedAsAPicture) {
    const auto window = shown(weeks());
    TempFolder folder;
    const QString path = QString::fromStdString((folder / "charts.png").string());
    ASSERT_TRUE(window->saveCharts(path));
    const QImage saved(path);
    EXPECT_EQ(saved.size(), window->charts->size() * window->devicePixelRatio());
    EXPECT_FALSE(
        window->saveCharts(QString::fromStdString((folder / "no/such/folder.png").string())));
}

// Japanese with kanji where the desktop speaks Japanese, English elsewhere.
TEST(Kiroku, FollowsTheDesktopsLanguage) {
    const struct {
        QLocale locale;
        bool translated;
        QString title;
        QString scoreHeading;
        QString range;
    } cases[] = {
        {QLocale(QLocale::Japanese, QLocale::Japan), true, "すうじっこ　おうちの　かたへ", "点数",
         "3桁"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), false, "Sujikko: for parents", "Score",
         "3 digits"},
        {QLocale(QLocale::German, QLocale::Germany), false, "Sujikko: for parents", "Score",
         "3 digits"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(useKirokuTexts(c.locale), c.translated) << c.title.toStdString();
        const auto window = shown(weeks());
        EXPECT_EQ(window->windowTitle(), c.title);
        EXPECT_EQ(window->recentTable->horizontalHeaderItem(2)->text(), c.scoreHeading);
        EXPECT_EQ(rangeText(RangeMode::ThreeDigits), c.range);
    }
    useKirokuTexts(QLocale(QLocale::English));
}
