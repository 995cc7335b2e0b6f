/*
 * Opens the parents' window on prepared histories and checks what it draws, says, saves and
 * prints, through the same keys, pointer and accessibility interfaces a person would use. The
 * shown helper builds a window on a history folder with a fixed "today", so that results don't
 * depend on the clock; showing then puts a HistoryRead and a HistoryHealth straight into such a
 * window. Chart tests compute the expected figures from the same history and look for them as
 * coloured pixels, which works because placeOf and pictureOf both use the viewport's coordinates.
 * Tests that change a history do so in a TempFolder, never in the fixtures. The language of the
 * texts is shared by the whole process, so the language test ends by setting English again.
 */
#include "fakes/HistoryGames.h"
#include "fakes/TempFolder.h"
#include "kiroku/ComparisonPanel.h"
#include "kiroku/DayChart.h"
#include "kiroku/HistoryFolder.h"
#include "kiroku/KirokuTexts.h"
#include "kiroku/KirokuWindow.h"
#include "records/HistoryStats.h"
#include "records/RecordFile.h"

#include <QAccessible>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QTimeZone>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Failures show the texts themselves.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Six weeks of play, from 2026-11-09 to 2026-12-19, seen the evening after.
const int weeksToday = historyline::daysFromCivil(2026, 12, 20);
// A few games around a new year, with stamps from the year 0 and 9999, a leap second and an hour
// New York's clocks skipped.
const int oddToday = historyline::daysFromCivil(2027, 1, 5);

// A fixture is a folder, not a file: the history lies in it under GameHistory::FileName, as the
// tests that copy one show. SUJIKKO_FIXTURES has to be a string literal, since it is turned into a
// std::string here.
std::string fixture(const char* name) {
    return std::string(SUJIKKO_FIXTURES) + "/" + name;
}

// The day is captured by value, so the window can ask for it as long as it lives. Waiting for
// exposure matters because sizes and pictures are only settled once the window is on the screen.
// EXPECT is used since ASSERT cannot return from a function with a result. Widgets the tests take
// from the window belong to it, so the returned pointer must outlive their use.
std::unique_ptr<KirokuWindow> shown(const std::string& folder, int today = weeksToday) {
    auto window = std::make_unique<KirokuWindow>(folder, [today] { return today; });
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

// What present is given replaces what the window found when it opened, so a test can show a full
// disk or a torn history without having to bring one about.
std::unique_ptr<KirokuWindow> showing(const HistoryRead& history, const HistoryHealth& health) {
    auto window = shown({});
    window->present(history, health);
    return window;
}

// Where a value of `series` lands in the chart's picture.
QPoint placeOf(QChartView* view, QPointF value, QAbstractSeries* series) {
    // Three steps: the value becomes a position in the chart item, then in the scene, then in the
    // view's viewport. The series is passed along because it decides which axes the value is
    // measured on.
    QChart* chart = view->chart();
    return view->mapFromScene(chart->mapToScene(chart->mapToPosition(value, series)));
}

// The chart as drawn, wherever the page is scrolled.
QImage pictureOf(QChartView* view) {
    // Grabbing the viewport and not the view leaves the frame out, so a point from placeOf can be
    // used as a pixel position as it is. That holds where one logical pixel is one image pixel.
    return view->viewport()->grab().toImage();
}

// Compares channel by channel, because smoothed edges and blending shift a colour slightly. A
// difference of 23 still matches and 24 does not: red 100 matches 123 but not 124.
bool near(QRgb pixel, QRgb colour) {
    return std::abs(qRed(pixel) - qRed(colour)) < 24 &&
           std::abs(qGreen(pixel) - qGreen(colour)) < 24 &&
           std::abs(qBlue(pixel) - qBlue(colour)) < 24;
}

// Whether `colour` is drawn within `radius` pixels of `at`.
bool drawnNear(const QImage& image, QPoint at, QRgb colour, int radius = 3) {
    // Searches a square of 2 × radius + 1 pixels a side, 49 pixels for the default radius of 3, so
    // a thin line is found even when rounding puts it a pixel or two beside the computed place.
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            // The bounds test has to come first: a point near the picture's edge has neighbours
            // outside it, and QImage::pixel has no valid answer there.
            if (image.rect().contains(p) && near(image.pixel(p), colour)) {
                return true;
            }
        }
    }
    return false;
}

// Empty lines are left out, so a range's name turns up in a test only if at least one point is
// drawn for it. Series of other kinds fail the cast and are skipped.
std::vector<QLineSeries*> lines(DayChart* chart) {
    std::vector<QLineSeries*> found;
    for (QAbstractSeries* series : chart->chart()->series()) {
        if (auto* line = qobject_cast<QLineSeries*>(series); line != nullptr && line->count() > 0) {
            found.push_back(line);
        }
    }
    return found;
}

// A cell without an item reads as an empty text, so the expected rows need not tell a missing cell
// from a blank one.
QStringList rowOf(const QTableWidget* table, int row) {
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c) {
        cells << (table->item(row, c) == nullptr ? QString() : table->item(row, c)->text());
    }
    return cells;
}

} // namespace

// The bars stand where the fixture has games, in their colours, and nothing stands on days
// without; the best-time lines pass through each day's best and never join across a day without
// a perfect game.
TEST(Kiroku, ChartsDrawTheFixtureWhereItSays) {
    const HistoryRead history = readHistory(fixture("weeks"));
    // A skipped line would make the expected figures below wrong without a word, so the test stops
    // here if the fixture is not read whole.
    ASSERT_EQ(history.skipped, 0);
    const auto window = shown(fixture("weeks"));
    DayChart* gamesChart = window->gamesChart();
    const QImage image = pictureOf(gamesChart);

    // Asking for value(0) gives a null pointer when the chart has no series, which the next check
    // catches; indexing with [0] would not allow that.
    auto* bars = qobject_cast<QBarSeries*>(gamesChart->chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    const QRgb gamesColour = bars->barSets()[0]->color().rgb();
    const QRgb perfectColour = bars->barSets()[1]->color().rgb();
    const int first = historyline::daysFromCivil(2026, 11, 9);
    // Element i stands for the day first + i, with idle days included as zeros. From 9 November to
    // 20 December that makes 42 elements, 0 to 41, and the same index is the x value in the
    // charts.
    const auto days = historystats::countsPerDay(history.entries, first, weeksToday);
    ASSERT_EQ(bars->barSets()[0]->count(), static_cast<int>(days.size()));
    int played = 0;
    int idle = 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const double x = static_cast<double>(i);
        // The two bars of a day stand side by side around x, so 0.225 to the left hits the games
        // bar and 0.225 to the right the perfect bar. Half the count is the middle of the bar's
        // height: for 4 games the pixel is taken at y = 2, well away from the edges.
        const QPoint games = placeOf(gamesChart, {x - 0.225, days[i].games / 2.0}, bars);
        const QPoint perfect = placeOf(gamesChart, {x + 0.225, days[i].perfect / 2.0}, bars);
        if (days[i].games > 0) {
            ++played;
            EXPECT_TRUE(near(image.pixel(games), gamesColour)) << "no games bar on day " << i;
            // Checks both ways: with no perfect game the sampled point lies at height 0, and the
            // perfect colour must not be there.
            EXPECT_EQ(near(image.pixel(perfect), perfectColour), days[i].perfect > 0)
                << "the perfect bar on day " << i;
        } else {
            ++idle;
            // Looks low down and midway between the two bar places, where even a bar of a single
            // game would come close.
            const QPoint low = placeOf(gamesChart, {x, 0.2}, bars);
            EXPECT_FALSE(drawnNear(image, low, gamesColour, 2)) << "a bar on idle day " << i;
        }
    }
    // Keeps the loop from passing for want of cases: a fixture of idle days alone would never
    // reach the checks on the bars.
    EXPECT_GT(played, 25);
    EXPECT_GT(idle, 3) << "the fixture should have days without play";

    // One list for each range, in the order of AllRanges, holding just the days with a perfect
    // game.
    const auto best = historystats::bestPerDay(history.entries);
    const QImage bestImage = pictureOf(window->bestChart());
    int points = 0;
    std::set<QString> named;
    for (QLineSeries* line : lines(window->bestChart())) {
        named.insert(line->name());
        std::size_t range = 0;
        // The line's name is the link back to its range; the index found here picks the matching
        // list in best.
        while (rangeText(AllRanges[range]) != line->name()) {
            ++range;
        }
        const QRgb colour = line->color().rgb();
        for (int i = 0; i < line->count(); ++i) {
            const QPointF point = line->at(i);
            // The x value is a day's index, so adding it to the first day gives the date: x = 12
            // is 21 November.
            const int day = first + static_cast<int>(point.x());
            const auto at = std::find_if(best[range].begin(), best[range].end(),
                                         [day](const auto& b) { return b.day == day; });
            ASSERT_NE(at, best[range].end()) << "a point on a day without a perfect game";
            EXPECT_DOUBLE_EQ(point.y(), at->seconds);
            EXPECT_TRUE(drawnNear(bestImage, placeOf(window->bestChart(), point, line), colour))
                << line->name().toStdString() << " misses its point " << i;
            // Within one line neighbouring points must be exactly a day apart. A range with a gap
            // is therefore drawn as several lines under the same name, which is why the names are
            // gathered in a set.
            if (i > 0) {
                EXPECT_EQ(point.x() - line->at(i - 1).x(), 1) << "joined across a day without";
            }
            ++points;
        }
    }
    EXPECT_EQ(named.size(), 3u) << "one line for each range with a perfect game";
    std::size_t expected = 0;
    for (const auto& range : best) {
        expected += range.size();
    }
    // The checks above only show that the drawn points are right; comparing the totals shows that
    // no day's best was left out.
    EXPECT_EQ(points, static_cast<int>(expected));
}

// The games chart's axis holds the tallest bar of any set, and a day of many games with few right
// answers is drawn whole; ranges never finished 10 of 10 are charted by their right answers.
TEST(Kiroku, EveryRangeAndEveryBarFits) {
    const auto window = shown(fixture("odd"), oddToday);
    auto* axis = qobject_cast<QValueAxis*>(window->gamesChart()->chart()->axes(Qt::Vertical)[0]);
    ASSERT_NE(axis, nullptr);
    // The axis must reach the tallest bar of either set. Scaling it to the perfect games alone
    // would cut off a day of eight games with few perfect ones.
    EXPECT_GE(axis->max(), 8) << "eight games on 2027-01-03";
    auto* bars = qobject_cast<QBarSeries*>(window->gamesChart()->chart()->series().value(0));
    const QImage image = pictureOf(window->gamesChart());
    // The chart covers 14 days ending today, so index 0 is 23 December and 3 January has index 11.
    const int third = historyline::daysFromCivil(2027, 1, 3) - (oddToday - 13);
    // Samples at 7.5, half a game below the top of a bar of 8. An axis that ended at 7 would leave
    // another colour at that place.
    EXPECT_TRUE(near(image.pixel(placeOf(window->gamesChart(), {third - 0.225, 7.5}, bars)),
                     bars->barSets()[0]->color().rgb()))
        << "the top of the bar of eight games is cut off";

    std::set<QString> accuracy;
    for (QLineSeries* line : lines(window->shareChart())) {
        accuracy.insert(line->name());
        for (int i = 0; i < line->count(); ++i) {
            EXPECT_GE(line->at(i).y(), 0);
            EXPECT_LE(line->at(i).y(), 100);
        }
    }
    // Compared with the best-time lines below, this shows that a range needs no perfect game to
    // have its share of right answers charted.
    EXPECT_EQ(accuracy, (std::set<QString>{"up to 20", "up to 100", "4 digits"}));
    std::set<QString> best;
    for (QLineSeries* line : lines(window->bestChart())) {
        best.insert(line->name());
    }
    EXPECT_EQ(best, (std::set<QString>{"up to 20"})) << "only one perfect game in the span";
}

// Stamps from the year 0 or 9999 do not stretch the axis: the charts cover two weeks to today,
// their labels carry the year where the span crosses one and never repeat, and the notes say
// what was left out. A leap second and an hour the viewer's clock skipped read as written.
TEST(Kiroku, OddDatesStayOffTheCharts) {
    const auto window = shown(fixture("odd"), oddToday);
    for (DayChart* chart : {window->gamesChart(), window->shareChart(), window->bestChart()}) {
        auto* axis = qobject_cast<QCategoryAxis*>(chart->chart()->axes(Qt::Horizontal)[0]);
        ASSERT_NE(axis, nullptr);
        // One unit of the axis for each of the 14 days, though the points themselves only run from
        // 0 to 13.
        EXPECT_DOUBLE_EQ(axis->max() - axis->min(), 14);
        const QStringList labels = axis->categoriesLabels();
        // The labels stand a week apart, counted back from today: 5 January, then 29 December.
        // Another step back would be 22 December, one day before the chart begins.
        EXPECT_EQ(labels, (QStringList{"2026/12/29", "2027/1/5"}))
            << chart->chart()->title().toStdString();
        for (QLineSeries* line : lines(chart)) {
            for (int i = 0; i < line->count(); ++i) {
                EXPECT_GE(line->at(i).x(), 0);
                EXPECT_LE(line->at(i).x(), 13);
            }
        }
    }
    const QString notes = window->notes()->text();
    EXPECT_TRUE(notes.contains("Games dated after today, left out of the charts (the clock was "
                               "set wrong when they were played): 1."))
        << notes.toStdString();
    EXPECT_TRUE(notes.contains("games before, in the tables only: 2.")) << notes.toStdString();

    // The table does not drop what the charts leave out: the game stamped in the year 9999 is
    // still listed, and as the newest it stands in row 0.
    QTableWidget* recent = window->recentTable();
    ASSERT_EQ(recent->rowCount(), 15);
    const struct {
        int row;
        // The expected stamps use fixed offsets from UTC and not a named zone. With New York's
        // rules 02:30 on 8 March 2026 does not exist, while at a fixed five hours behind it is an
        // ordinary time. QTime also has no second 60, so 23:59:59 is the latest a day can show.
        QDateTime ended;
    } stamps[] = {
        {11, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59), QTimeZone(9 * 3600))},
        {13, QDateTime(QDate(2026, 3, 8), QTime(2, 30), QTimeZone(-5 * 3600))},
        {0, QDateTime(QDate(9999, 12, 31), QTime(12, 0), QTimeZone(9 * 3600))},
    };
    for (const auto& stamp : stamps) {
        // The expected text goes through QLocale as well, so the test does not hang on how the
        // machine's locale writes dates.
        EXPECT_EQ(recent->item(stamp.row, 0)->text(),
                  QLocale().toString(stamp.ended, QLocale::ShortFormat))
            << stamp.row;
    }
}

// Every column of both tables, what the notes under them say, and that the rows add up.
TEST(Kiroku, TablesCountEachGameOnce) {
    const auto window = shown(fixture("small"), historyline::daysFromCivil(2026, 12, 3));
    QTableWidget* ranges = window->rangeTable();
    ASSERT_EQ(ranges->rowCount(), 6);
    ASSERT_EQ(ranges->columnCount(), 7);
    // The last row has to agree with the ones above it. Games: 3 + 1 + 1 + 0 + 1 = 6. Perfect: 2 +
    // 1 + 0 + 0 + 1 = 4. With ten questions a game, the right answers are 27 + 10 + 4 + 10 = 51 of
    // 60, which is 85 %, and 2 of 60 gives the 3 %. The last column stays blank for games that
    // changed range and for the total, even though they include perfect games.
    const QStringList rows[] = {
        {"up to 20", "3", "2", "90 %", "0 %", "2.6 s", "35.5 s"},
        {"up to 100", "1", "1", "100 %", "0 %", "4.0 s", "50.0 s"},
        {"3 digits", "1", "0", "40 %", "20 %", "5.0 s", ""},
        {"4 digits", "0", "0", "", "", "", ""},
        {"changed on the way", "1", "1", "100 %", "0 %", "2.0 s", ""},
        {"All games", "6", "4", "85 %", "3 %", "2.9 s", ""},
    };
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(rowOf(ranges, row), rows[row]) << row;
    }
    EXPECT_TRUE(window->notes()->text().contains("Finished games in the history: 6."));
    EXPECT_TRUE(window->rangeNote()->text().startsWith("Each game is counted once"));

    const auto last = historystats::lastGames(readHistory(fixture("small")).entries);
    QTableWidget* recent = window->recentTable();
    ASSERT_EQ(recent->rowCount(), 6) << "fewer than twenty: all of them";
    ASSERT_EQ(recent->columnCount(), 5);
    EXPECT_EQ(rowOf(recent, 0),
              (QStringList{QLocale().toString(
                               QDateTime(QDate(2026, 12, 3), QTime(8, 25), QTimeZone(9 * 3600)),
                               QLocale::ShortFormat),
                           "3 digits", "40", "74.0 s", "no"}));
    EXPECT_EQ(rowOf(recent, 1)[1], "changed on the way");
    EXPECT_EQ(rowOf(recent, 1)[4], "yes");

    // A screen reader sees the tables through this interface, so its size must agree with the
    // widget's and a cell must lead to the heading of its own column.
    for (QTableWidget* table : {recent, ranges}) {
        QAccessibleInterface* reach = QAccessible::queryAccessibleInterface(table);
        ASSERT_NE(reach, nullptr);
        EXPECT_EQ(reach->role(), QAccessible::Table);
        QAccessibleTableInterface* cells = reach->tableInterface();
        ASSERT_NE(cells, nullptr);
        EXPECT_EQ(cells->rowCount(), table->rowCount());
        EXPECT_EQ(cells->columnCount(), table->columnCount());
        EXPECT_FALSE(reach->text(QAccessible::Name).isEmpty());
        const auto* cell = cells->cellAt(0, 2)->tableCellInterface();
        ASSERT_NE(cell, nullptr);
        const QList<QAccessibleInterface*> headers = cell->columnHeaderCells();
        ASSERT_EQ(headers.size(), 1);
        EXPECT_EQ(headers[0]->text(QAccessible::Name), table->horizontalHeaderItem(2)->text());
        // The toolkit hands header cells over to the caller, outside its own cache.
        for (QAccessibleInterface* header : headers) {
            // Deletion goes by an id and not by the pointer, so each header is registered first to
            // get one.
            QAccessible::deleteAccessibleInterface(
                QAccessible::registerAccessibleInterface(header));
        }
    }
}

// The headline in words: this week against the week before, the best times and whether they
// improved, the days in a row, and a next step only after a week of perfect games.
TEST(Kiroku, HeadlineSaysTheWeekInWords) {
    const auto window = shown(fixture("weeks"));
    // The whole list is compared, so a fifth line would fail the test: with 95 % right answers in
    // the week, no next step may be offered. A day still without a game does not end the row of
    // days; it is counted up to yesterday.
    EXPECT_EQ(window->headline()->text().split('\n'),
              (QStringList{
                  "The last 7 days: days played 5, games 13, right answers 95 %, time on the "
                  "clock 10 min.",
                  "The 7 days before: days played 7, games 23, right answers 87 %, time on the "
                  "clock 19 min.",
                  "Best time of a perfect game in the last 7 days: up to 20 34.4 s, not faster "
                  "than 33.1 s the week before; up to 100 37.7 s, faster than 43.7 s the week "
                  "before; 3 digits 50.4 s, faster than 55.6 s the week before.",
                  "Days in a row: 3, up to yesterday (no game yet today).",
              }));

    TempFolder folder;
    // The clock is fixed to the day the window takes for today. At 10:00 UTC it is 20 December
    // from ten hours behind UTC to just short of fourteen hours ahead, so the games count as
    // played today.
    GameHistory history([] { return std::time_t{1797760800}; }); // 2026-12-20 10:00 UTC
    for (int i = 0; i < 3; ++i) {
        // An append that succeeds gives an error that tests as false. Ten right answers make the
        // game perfect, and all three must be so for the hint checked below.
        ASSERT_FALSE(
            history.append(folder.path().string(), historygames::game(RangeMode::ThreeDigits, 10)));
    }
    const auto mastered = shown(folder.path().string());
    const QStringList said = mastered->headline()->text().split('\n');
    // Reading with value(1) gives an empty text if the line is missing, so a shorter headline
    // fails the comparison and doesn't crash the test.
    EXPECT_EQ(said.value(1), "The 7 days before: no game.");
    EXPECT_EQ(said.value(3), "Days in a row: 1, today included.");
    EXPECT_EQ(said.value(4), "Every game of 3 digits in the last 7 days was perfect (3 games): 4 "
                             "digits may be the next step.");
}

// What went wrong with the history is told, in a parent's words, naming the file or the folder
// and what to do; and nothing is said of what did not happen.
TEST(Kiroku, NotesTellWhatWentWrongAndNothingElse) {
    HistoryRead damaged = readHistory(fixture("weeks"));
    // The entries stay whole and only the count of skipped lines is raised, so any change in the
    // notes comes from that count.
    damaged.skipped = 3;
    HistoryRead unreadable;
    unreadable.error = RecordError::Link;
    const auto blocked = [](std::errc error, const char* what, bool file) {
        HistoryHealth health;
        health.cannotWrite = std::make_error_code(error);
        health.blocked = what;
        health.fileBlocked = file;
        return health;
    };
    HistoryHealth full =
        blocked(std::errc::no_space_on_device, "/home/kid/.local/share/sujikko", false);
    // Any value but 0 means that a game was lost. The case looks for the sentence and not for the
    // date in it, which would depend on the time zone.
    full.lastLoss = 1798174800;
    const struct {
        const char* name;
        HistoryRead history;
        HistoryHealth health;
        std::vector<QString> said;
    } cases[] = {
        {"a history of weeks",
         readHistory(fixture("weeks")),
         {},
         {"Finished games in the history: 94."}},
        {"nothing yet", {}, {}, {"No game has been played to its end yet."}},
        {"torn lines", damaged, {}, {"passed over: 3."}},
        {"a link in its place", unreadable, {}, {"could not be read: a link stands"}},
        {"a full disk",
         readHistory(fixture("weeks")),
         full,
         {"the last one was lost on",
          "the disk that holds /home/kid/.local/share/sujikko is full. Free some space on it.",
          "The child is not told"}},
        {"an unwritable file",
         readHistory(fixture("weeks")),
         blocked(std::errc::permission_denied, "/home/kid/sujikko-history.tsv", true),
         {"the history file /home/kid/sujikko-history.tsv may not be written by this account. "
          "Let the child's account write it again"}},
        {"an unwritable folder",
         readHistory(fixture("weeks")),
         blocked(std::errc::permission_denied, "/home/kid/.local/share/sujikko", false),
         {"the folder /home/kid/.local/share/sujikko may not be written by this account."}},
        {"a folder where the older games go",
         readHistory(fixture("weeks")),
         [] {
             HistoryHealth health;
             // Only cannotKeepOlder is set and cannotWrite stays clear: new games are still
             // stored, so the notes must not say that games cannot be kept.
             health.cannotKeepOlder = std::make_error_code(std::errc::is_a_directory);
             return health;
         }(),
         {"A folder stands where the older games go (", "sujikko-history-older.tsv",
          "every game is still kept"}},
    };
    for (const auto& c : cases) {
        const auto window = showing(c.history, c.health);
        const QString notes = window->notes()->text();
        for (const QString& part : c.said) {
            EXPECT_TRUE(notes.contains(part)) << c.name << ": " << notes.toStdString();
        }
        // From here each warning must appear exactly when its cause is set. In the full disk case
        // that means "lost on" and "cannot be kept" are there, while the torn lines, the
        // unreadable history and the older games go unmentioned.
        EXPECT_EQ(notes.contains("lost on"), c.health.lastLoss != 0) << c.name;
        EXPECT_EQ(notes.contains("cannot be kept"), bool(c.health.cannotWrite)) << c.name;
        EXPECT_EQ(notes.contains("passed over"), c.history.skipped > 0) << c.name;
        EXPECT_EQ(notes.contains("The history could not be read"), bool(c.history.error)) << c.name;
        EXPECT_EQ(notes.contains("at 10 000 games"), bool(c.health.cannotKeepOlder)) << c.name;
        EXPECT_FALSE(notes.contains("dated after today")) << c.name;
    }
}

namespace {

// What the health check sees for an account that permissions hold back: root is not held back,
// so under root it is asked in a child that has become the unprivileged account "nobody".
HistoryHealth healthAsAPlayer(const std::string& folder) {
    // An ordinary account is held back by permissions already, so it can ask directly without a
    // child.
    if (::geteuid() != 0) {
        return historyHealth(folder);
    }
    int channel[2];
    EXPECT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The group has to go first: once the user id is given up, the process no longer has the
        // right to change its group. The child leaves with _exit, so it does not run the parent's
        // exit handlers or write out buffered test output a second time.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(2);
        }
        const HistoryHealth health = historyHealth(folder);
        // The answer travels as text: the error number, a 1 or 0 for fileBlocked, then the path.
        // The path comes last and may hold spaces, since the parent takes all that remains.
        const std::string said = std::to_string(health.cannotWrite.value()) + " " +
                                 (health.fileBlocked ? "1 " : "0 ") + health.blocked;
        const bool whole =
            ::write(channel[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(whole ? 0 : 3);
    }
    ::close(channel[1]);
    std::string said;
    char buffer[4096];
    // Reads until the pipe ends, which happens only because the parent has closed its own writing
    // end. Reading comes before waitpid, so the child cannot get stuck on a full pipe while the
    // parent waits for it.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not tell";
    HistoryHealth health;
    const std::size_t space = said.find(' ');
    // The flag stands one place after the first space and the path starts three after it: in "13 1
    // /x" the space is at 2, the flag at 3 and the path at 5. With no error and no path the text
    // is "0 0 ", too short for this test, and the default health is returned.
    if (space != std::string::npos && said.size() > space + 3) {
        const int error = std::stoi(said.substr(0, space));
        if (error != 0) {
            // Only the number came through the pipe, so it is read as an errno value. This suits
            // permission errors; a RecordError would not come back as itself.
            health.cannotWrite = {error, std::generic_category()};
        }
        health.fileBlocked = said[space + 1] == '1';
        health.blocked = said.substr(space + 3);
    }
    return health;
}

} // namespace

// The health check tells the file from the folder it lies in.
TEST(Kiroku, HealthNamesWhatCannotBeWritten) {
    TempFolder place;
    const std::string folder = place.path().string();
    const std::string file = (place / GameHistory::FileName).string();
    EXPECT_FALSE(historyHealth((place / "not-made-yet").string()).cannotWrite)
        << "a folder the game has not made yet is no obstacle";
    // The link points to something that does not exist. A check that followed it would find no
    // file at all, so the link itself has to be noticed.
    fs::create_symlink(place / "elsewhere", file);
    HistoryHealth health = historyHealth(folder);
    EXPECT_EQ(health.cannotWrite, RecordError::Link);
    EXPECT_EQ(health.blocked, file);
    EXPECT_TRUE(health.fileBlocked);
    fs::remove(file);

    TempFolder::write(file, historyline::header() + "\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Other accounts get the right to enter and list the folder, so the file in it can be found
    // and judged by its own permissions.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    health = healthAsAPlayer(folder);
    EXPECT_EQ(health.cannotWrite, std::errc::permission_denied);
    EXPECT_EQ(health.blocked, file);
    EXPECT_TRUE(health.fileBlocked);
    fs::remove(file);
    health = healthAsAPlayer(folder);
    EXPECT_EQ(health.cannotWrite, std::errc::permission_denied);
    EXPECT_EQ(health.blocked, folder);
    EXPECT_FALSE(health.fileBlocked);
}

// Tab reaches every part in order; on a chart the arrow keys read day by day, said in the readout
// and in the accessible name, and the chart with the focus is marked; Escape closes.
TEST(Kiroku, KeyboardReadsEveryDay) {
    const auto window = shown(fixture("weeks"));
    // Without an active window QApplication has no focus widget, so activation has to come before
    // the focus is set and the keys are sent.
    window->activateWindow();
    window->headline()->setFocus();
    std::vector<QWidget*> reached;
    // The widget is noted before Tab is pressed, so the first entry is the headline. Sixteen parts
    // are compared; the seventeenth entry is wherever the last button leads and is left out. Each
    // table must pass Tab on, while a QTableWidget by default uses it to move from cell to cell.
    for (int i = 0; i < 17; ++i) {
        reached.push_back(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const ComparisonPanel* comparisons = window->comparisonPanel();
    const std::vector<QWidget*> order = {window->headline(),           window->notes(),
                                         window->gamesChart(),         window->shareChart(),
                                         window->bestChart(),          window->rangeTable(),
                                         window->recentTable(),        comparisons->summary(),
                                         comparisons->distanceTable(), comparisons->digitsTable(),
                                         comparisons->missedTable(),   comparisons->notes(),
                                         window->reloadButton(),       window->printButton(),
                                         window->saveButton(),         window->closeButton()};
    EXPECT_EQ(std::vector<QWidget*>(reached.begin(), reached.begin() + 16), order);

    DayChart* chart = window->gamesChart();
    chart->setFocus();
    EXPECT_EQ(chart->chart()->backgroundPen().width(), 4) << "the focus is not shown";
    EXPECT_EQ(window->shareChart()->chart()->backgroundPen().width(), 1);
    // Index 41 is 20 December, counted from 9 November as 0. One press of Left below therefore
    // gives 40, Saturday 19 December, and Home gives 0.
    EXPECT_EQ(chart->current(), 41) << "the newest day first";
    EXPECT_EQ(chart->accessibleName(), "Games each day");
    const QString summary = chart->accessibleDescription();
    EXPECT_TRUE(summary.startsWith("Games from ")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("Mon 9 Nov 2026: games 5, perfect 1"));
    // To assistive tools a list of its days, the chosen one focused.
    QAccessibleInterface* reach = QAccessible::queryAccessibleInterface(chart);
    ASSERT_NE(reach, nullptr);
    EXPECT_EQ(reach->role(), QAccessible::List);
    EXPECT_EQ(reach->childCount(), 42);
    QTest::keyClick(chart, Qt::Key_Left);
    ASSERT_NE(reach->focusChild(), nullptr);
    EXPECT_EQ(reach->focusChild()->text(QAccessible::Name), "Sat 19 Dec 2026: games 5, perfect 4");
    EXPECT_EQ(reach->indexOfChild(reach->focusChild()), 40);
    EXPECT_TRUE(reach->focusChild()->state().focused);
    QTest::keyClick(chart, Qt::Key_Home);
    EXPECT_EQ(reach->focusChild()->text(QAccessible::Name), "Mon 9 Nov 2026: games 5, perfect 1");
    // Moving from day to day changes the focused child and not the description; otherwise the
    // summary would be lost after the first key.
    EXPECT_EQ(chart->accessibleDescription(), summary) << "the summary stays the description";
    window->shareChart()->setFocus();
    // The chosen day counts as focused only while its chart has the focus, so two charts never
    // both claim it.
    EXPECT_EQ(reach->focusChild(), nullptr);
    // The pointer reads the day under it.
    auto* bars = chart->chart()->series().value(0);
    // The place is worked out from the value by way of the bars, so the pointer lands on the day
    // whatever the chart's size.
    QTest::mouseMove(chart->viewport(), placeOf(chart, {35, 1}, bars));
    EXPECT_EQ(chart->current(), 35);
    QTest::mouseMove(chart->viewport(), placeOf(chart, {12, 1}, bars));
    EXPECT_EQ(chart->current(), 12);
    QTest::keyClick(window->bestChart(), Qt::Key_End);
    // Day 40 has no perfect game up to 20, and that range is left out of the text, not shown as
    // empty.
    EXPECT_EQ(window->bestChart()->dayText(40),
              "Sat 19 Dec 2026: up to 100 37.7 s; 3 digits 50.4 s");
    EXPECT_TRUE(window->bestChart()->accessibleDescription().startsWith("Lower is faster."));
    // Five games of ten questions make the 50, and 84 % of them is 42 right answers.
    EXPECT_EQ(window->shareChart()->dayText(0),
              "Mon 9 Nov 2026: up to 20 84 % right of 50 questions");
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // The window can still be asked after closing because the unique_ptr owns it; it must not
    // delete itself when closed.
    EXPECT_FALSE(window->isVisible());
}

// On the 800×600 screen of the offscreen platform the window lies within the screen, the buttons
// stay in sight, and whatever Tab reaches is scrolled into view.
TEST(Kiroku, FitsASmallScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The checks below mean little on a larger screen, so the test stops if the platform gives
    // another size.
    ASSERT_EQ(screen.size(), QSize(800, 600));
    const auto window = shown(fixture("weeks"));
    EXPECT_TRUE(screen.contains(window->frameGeometry())) << "the window runs off the screen";
    for (QPushButton* button : {window->reloadButton(), window->printButton(), window->saveButton(),
                                window->closeButton()}) {
        const QRect at(button->mapTo(window.get(), QPoint()), button->size());
        EXPECT_TRUE(window->rect().contains(at)) << button->text().toStdString();
    }
    // Every part Tab reaches comes into sight as it is reached.
    QWidget* viewport = window->page()->viewport();
    window->activateWindow();
    window->headline()->setFocus();
    // Twelve parts lie on the scrolled page, from the headline to the notes of the comparisons.
    // The Tab after the twelfth leaves the page for the buttons, which the check after the loop
    // relies on.
    for (int i = 0; i < 12; ++i) {
        QWidget* part = QApplication::focusWidget();
        ASSERT_NE(part, nullptr);
        const QRect at(part->mapTo(viewport, QPoint()), part->size());
        // Overlapping is enough: a part taller than the viewport could never lie wholly inside it.
        EXPECT_TRUE(viewport->rect().intersects(at)) << i << " not brought into view";
        QTest::keyClick(part, Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), window->reloadButton());
    // Wide, the charts stand side by side.
    window->resize(1180, 900);
    // The new size only reaches the layout once pending events are handled; before that the charts
    // would still report their old places.
    QApplication::processEvents();
    EXPECT_EQ(window->gamesChart()->mapTo(window.get(), QPoint()).y(),
              window->shareChart()->mapTo(window.get(), QPoint()).y());
}

// A game that ends while the view is open shows in it without any key pressed, and F5 reads the
// history again.
TEST(Kiroku, FollowsTheHistoryAsGamesEnd) {
    TempFolder folder;
    // Works on a copy, since the game appended below would otherwise change the fixture for the
    // other tests.
    fs::copy_file(fixture("weeks") + "/" + GameHistory::FileName, folder / GameHistory::FileName);
    const auto window = shown(folder.path().string());
    ASSERT_TRUE(window->notes()->text().startsWith("Finished games in the history: 94."));
    GameHistory history([] { return std::time_t{1797760800}; });
    ASSERT_FALSE(
        history.append(folder.path().string(), historygames::game(RangeMode::FourDigits, 9)));
    // The wait runs the event loop, which the window needs to notice the change, and ends as soon
    // as the text fits or after five seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window->notes()->text().startsWith("Finished games in the history: 95."); },
        5000))
        << "the game that ended does not appear";
    // Row 3 is 4 digits and column 1 the number of games, so the new game has reached the table as
    // well as the notes.
    EXPECT_EQ(window->rangeTable()->item(3, 1)->text(), "1");

    // Moved away and back, as a copy of the file would be: the watch follows the new file.
    fs::rename(folder / GameHistory::FileName, folder / "aside.tsv");
    // The name now belongs to a new file. A watch tied to the old one would go on following
    // aside.tsv and never see these six games.
    fs::copy_file(fixture("small") + "/" + GameHistory::FileName, folder / GameHistory::FileName);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window->notes()->text().startsWith("Finished games in the history: 6."); },
        5000));
    TempFolder::write(folder / GameHistory::FileName, historyline::header() + "\n");
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_F5);
    // Read straight after the key with no waiting, so F5 must have reloaded the history before the
    // key press returns. A file with nothing but its header counts as no game played.
    EXPECT_TRUE(window->notes()->text().startsWith("No game has been played"));
}

// The view finds the installed game's folder without making it, and keeps from making it while
// it watches for the game's first history.
TEST(Kiroku, NeverMakesTheDataFolder) {
    TempFolder root;
    // Lays out an installed game with its program and its data, but leaves the home folder out on
    // purpose, so that anything found there later was made by the view.
    fs::create_directories(root / "usr/bin");
    fs::create_directories(root / "usr/share/sujikko/oto");
    const std::string home = (root / "home/.local/share").string();
    std::string folder;
    ASSERT_FALSE(historyFolder((root / "usr/bin").string(), home, folder));
    EXPECT_EQ(folder, home + "/sujikko");
    const auto window = shown(folder);
    // Opening and reloading are both tried before the disk is checked, since either could create
    // the folder.
    window->reload();
    EXPECT_TRUE(window->notes()->text().startsWith("No game has been played"));
    EXPECT_FALSE(fs::exists(root / "home")) << "the view made the data folder";

    EXPECT_EQ(historyFolder({}, home, folder), RecordError::NoProgramFolder);
    EXPECT_EQ(historyFolder((root / "usr/bin").string(), {}, folder), RecordError::NoHomeFolder);
    EXPECT_TRUE(startProblemText(RecordError::NoProgramFolder).contains("folder this program"));
    EXPECT_TRUE(startProblemText(RecordError::NoHomeFolder).contains("no home folder"));
}

// The picture and the printed page carry the title, the period, the headline and the tables
// beside the charts.
TEST(Kiroku, SavedAndPrintedWhole) {
    const auto window = shown(fixture("weeks"));
    TempFolder folder;
    const QString path = QString::fromStdString((folder / "kiroku.png").string());
    ASSERT_TRUE(window->saveReport(path));
    const QImage saved(path);
    EXPECT_GE(saved.width(), 1200);
    EXPECT_GT(saved.height(), 1500) << "charts alone";
    // A folder that does not exist must be reported as false, so that a caller can tell that
    // nothing was saved.
    EXPECT_FALSE(
        window->saveReport(QString::fromStdString((folder / "no/such/folder.png").string())));
    const QString text = window->reportText();
    // The parts are picked from different places on the page. The time 55.1 s is in none of the
    // headline's lines for this fixture, so it has to come from elsewhere on the page.
    for (const QString& part :
         {QString("Sujikko: for parents"),
          QLocale().toString(QDate(2026, 11, 9), QLocale::LongFormat) + " to " +
              QLocale().toString(QDate(2026, 12, 20), QLocale::LongFormat),
          QString("The last 7 days: days played 5"), QString("Days in a row: 3"),
          QString("changed on the way"), QString("All games"), QString("55.1 s")}) {
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << " missing from the page";
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string pdf = (folder / "kiroku.pdf").string();
    printer.setOutputFileName(QString::fromStdString(pdf));
    window->printReport(printer);
    // The file is read while the printer object still exists, so printReport must have finished
    // its painting by itself; a PDF is only complete once the painter has ended.
    const std::string bytes = TempFolder::read(pdf);
    EXPECT_TRUE(bytes.starts_with("%PDF"));
    std::size_t pages = 0;
    // The line break in the pattern matters: without it "/Type /Pages", the entry for the whole
    // page tree, would be counted as a page too.
    for (std::size_t at = bytes.find("/Type /Page\n"); at != std::string::npos;
         at = bytes.find("/Type /Page\n", at + 1)) {
        ++pages;
    }
    EXPECT_GE(pages, 2u) << "the tables should follow the charts on a page of their own";
}

// A part added to the page follows the history with the rest and is saved with it.
TEST(Kiroku, AnAddedSectionFollowsTheHistory) {
    TempFolder folder;
    fs::copy_file(fixture("small") + "/" + GameHistory::FileName, folder / GameHistory::FileName);
    const auto window = shown(folder.path().string());
    const int before = window->reportImage().height();
    auto* games = new QLabel;
    // The function runs once on adding, as the check for 6 right after it shows, and again on each
    // reload. The label is therefore filled without a reload by the caller.
    window->addSection("Games counted elsewhere", games, [games](const HistoryRead& history) {
        games->setText(QString::number(history.entries.size()));
    });
    EXPECT_EQ(games->text(), "6");
    // Lets the layout take in the new section before the page is measured again.
    QApplication::processEvents();
    EXPECT_GT(window->reportImage().height(), before) << "the section is left out of the page";
    TempFolder::write(folder / GameHistory::FileName, historyline::header() + "\n");
    window->reload();
    EXPECT_EQ(games->text(), "0");
}

// Japanese with kanji where the desktop speaks Japanese, English elsewhere.
TEST(Kiroku, FollowsTheDesktopsLanguage) {
    const struct {
        QLocale locale;
        bool translated;
        QString title;
        QString scoreHeading;
        QString changed;
    } cases[] = {
        {QLocale(QLocale::Japanese, QLocale::Japan), true, "すうじっこ　おうちの　かたへ", "点数",
         "途中で　かえた"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), false, "Sujikko: for parents", "Score",
         "changed on the way"},
        {QLocale(QLocale::German, QLocale::Germany), false, "Sujikko: for parents", "Score",
         "changed on the way"},
    };
    for (const auto& c : cases) {
        // The language is chosen before the window is built, because the window takes its title
        // and headings from the texts in force. German has none of its own and gets the English
        // ones, with false as the answer.
        EXPECT_EQ(useKirokuTexts(c.locale), c.translated) << c.title.toStdString();
        const auto window = shown(fixture("weeks"));
        EXPECT_EQ(window->windowTitle(), c.title);
        EXPECT_EQ(window->recentTable()->horizontalHeaderItem(2)->text(), c.scoreHeading);
        // No range stands for a game whose range changed on the way, and that text is translated
        // like the names of the ranges.
        EXPECT_EQ(rangeText(std::nullopt), c.changed);
        EXPECT_FALSE(window->headline()->text().isEmpty());
    }
    // The choice would outlast this test, and the others compare English texts, so it is set back
    // whatever order the tests run in.
    useKirokuTexts(QLocale(QLocale::English));
}
