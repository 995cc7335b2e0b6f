/*
 * Drives the real window through the Window fixture and checks what a player sees against what
 * lands in the record file. A test opens the window, usually with the bytes of a stored record,
 * clicks real controls, and moves the game on with script, think and wake instead of waiting.
 * Widgets are read through controls(), the game state through game(), and the file is read back to
 * show whether a record was written or left alone. Tests that need the window gone, or a second
 * one, reset form first or simply open again. The ShortDate test needs no window and checks the
 * date text a record can hold.
 */
#include "window/Form1.h"
#include "app/ShortDate.h"
#include "fakes/RecordBytes.h"
#include "fakes/SoundOutputs.h"
#include "fakes/TempFolder.h"
#include "fakes/WindowFixture.h"
#include "records/BestRecord.h"
#include "window/Caption.h"
#include "window/ColourButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace std::string_literals;

namespace {

// A QColor built from a plain RGB number ignores the alpha bits, so these are opaque and compare
// equal to the widgets' solid colours.
const QColor yellow(0xFFFF00), cyan(0x00FFFF), magenta(0xFF00FF), white(0xFFFFFF);

using recordbytes::record;

} // namespace

// The stored record is 95 seconds, so the best time must read 1:35 (60 + 35), while the times of
// today start at 3:00 whatever the file holds.
TEST_F(Window, StartsUpAsDesigned) {
    open(record("2026/11/03", 95), true);
    EXPECT_EQ(form->windowTitle().left(11), QString::fromUtf8("ぴよぱる！ すうじっこ"));
    // The visible title is eleven characters long, so index 11 is the one right after it: an
    // ideographic space, checked by its code because it cannot be told from other blanks by eye.
    EXPECT_EQ(form->windowTitle().at(11), QChar(0x3000));
    EXPECT_EQ(form->size(), QSize(672, 568));
    EXPECT_EQ(form->controls().Label7->text(),
              QString::fromUtf8("「スタート」ボタンをおしましょう！"));
    EXPECT_EQ(form->controls().Label12->text(), QString::fromUtf8("（１）"));
    EXPECT_EQ(form->controls().Command4->text(), "0:00");
    EXPECT_EQ(form->controls().Command3[0]->text(), QString::fromUtf8("１２"));
    EXPECT_EQ(form->controls().Command3[1]->text(), QString::fromUtf8("　９"));
    EXPECT_EQ(form->controls().jikan->text(), "1:35");
    EXPECT_EQ(form->controls().namae->text(), "2026/11/03");
    for (Caption* today : form->controls().jikan1) {
        EXPECT_EQ(today->text(), "3:00");
        EXPECT_EQ(today->background(), white);
    }
    EXPECT_TRUE(form->circleShown());
    EXPECT_FALSE(form->crossShown());
    EXPECT_TRUE(form->controls().Option1[0]->isChecked());
    EXPECT_FALSE(form->controls().Check1->isChecked());
    EXPECT_FALSE(form->clockTimer().isActive());
    // The interval is in milliseconds, so the clock is refreshed five times a second and a change
    // of second shows within a fifth of one.
    EXPECT_EQ(form->clockTimer().interval(), 200);
    EXPECT_EQ(form->clockTimer().timerType(), Qt::PreciseTimer);
    EXPECT_EQ(bg(form->controls().Command3[0]), yellow);
    EXPECT_EQ(bg(form->controls().Command1), QColor(0xFFC080));
    EXPECT_EQ(form->controls().Command3[0]->geometry(), QRect(88, 328, 201, 97));
    EXPECT_EQ(form->controls().Command3[1]->geometry(), QRect(432, 328, 201, 97));
    EXPECT_EQ(form->controls().Label13->geometry(), QRect(267, 40, 169, 25))
        << "its box, not its text";
    EXPECT_GE(form->controls().Command2->x(), form->width())
        << "the record panel lies beyond the edge";
    // The message keeps its right edge as it sizes itself.
    EXPECT_EQ(form->controls().Label7->geometry().right(), (5400 + 3975) / 15 - 1);
    // The left edge is what gives way: it lies left of 360 (5400 / 15) while the right edge stays
    // at 624, so the message is wider here than its nominal 265 pixels (3975 / 15). QRect::right()
    // is left plus width minus one, hence the - 1 above.
    EXPECT_LT(form->controls().Label7->x(), 5400 / 15);
}

// Above means in the right button's column: x is 432 for both, and 220 plus the height of 97 ends
// at 317, clear of the right button's top at 328.
TEST_F(Window, HintMovesTheLeftButtonAboveAndBack) {
    open();
    click(form->controls().Command6);
    EXPECT_EQ(form->controls().Command3[0]->pos(), QPoint(432, 220));
    click(form->controls().Command6);
    EXPECT_EQ(form->controls().Command3[0]->pos(), QPoint(88, 328));
}

// The panel is uncovered by resizing, not by showing widgets: the window gains 253 pixels of
// width, which brings Command2 inside the edge, and the height must not change.
TEST_F(Window, RecordPanelWidensAndNarrows) {
    open();
    click(form->controls().Check1);
    EXPECT_EQ(form->size(), QSize(925, 568));
    EXPECT_LT(form->controls().Command2->geometry().right(), form->width());
    click(form->controls().Check1);
    EXPECT_EQ(form->size(), QSize(672, 568));
}

TEST_F(Window, RangeOptionsShowTheirSamplesOnYellow) {
    open();
    // Option 0 stands last because it is already checked when the window opens; a click on it
    // changes the choice only after another option has been picked.
    const struct {
        int option;
        const char* left;
        const char* right;
    } cases[] = {{1, "７６", "７４"},
                 {2, "２３５", "２１８"},
                 {3, "４６００", "４２９８"},
                 {0, "１２", "　９"}};
    for (const auto& c : cases) {
        // Magenta is put on first, so the yellow checked below can only have come from the click
        // on the option.
        form->controls().Command3[1]->setBackground(magenta);
        click(form->controls().Option1[c.option]);
        EXPECT_TRUE(form->controls().Option1[c.option]->isChecked());
        EXPECT_EQ(form->controls().Command3[0]->text(), QString::fromUtf8(c.left));
        EXPECT_EQ(form->controls().Command3[1]->text(), QString::fromUtf8(c.right));
        EXPECT_EQ(bg(form->controls().Command3[1]), yellow);
    }
}

TEST_F(Window, EraseAsksFirst) {
    open(record("2026/11/03", 95), true);
    click(form->controls().Check1);
    // Cancel has to come first: it must leave the record in place, both to be checked and to give
    // Ok something to erase in the second round.
    for (const auto answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        click(form->controls().Command2);
        QMessageBox* box = form->eraseQuestion();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8("さいこう　きろくを　けしますか？"));
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8("こたえて"));
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        // Cancel as the default button means that a bare Enter keeps the record.
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
        click(box->button(answer));
        EXPECT_EQ(form->eraseQuestion(), nullptr);
        if (answer == QMessageBox::Cancel) {
            EXPECT_EQ(TempFolder::read(file()), record("2026/11/03", 95));
            EXPECT_EQ(form->controls().jikan->text(), "1:35");
        }
    }
    // Ok was the last answer, so the file now holds the erased form, and the panel goes back to
    // 3:00 and dashes in place of a date.
    EXPECT_EQ(TempFolder::read(file()), recordbytes::erased);
    EXPECT_EQ(form->controls().jikan->text(), "3:00");
    EXPECT_EQ(form->controls().namae->text(), " - - - - ");
}

// While the question is open the window behind it takes no press, as behind any modal box, but
// closing the window still ends the program, the question counting as cancelled.
TEST_F(Window, WhileTheEraseQuestionIsOpenOnlyClosingReachesTheWindow) {
    open(record("2026/11/03", 95), true);
    click(form->controls().Check1);
    click(form->controls().Command2);
    ASSERT_NE(form->eraseQuestion(), nullptr);
    // Three different effects are tried, each with its own check below: Hint would move the left
    // button, Check1 would close the panel, and Command1 would start the clock.
    click(form->controls().Command6);
    click(form->controls().Check1);
    click(form->controls().Command1);
    EXPECT_EQ(form->controls().Command3[0]->pos(), QPoint(88, 328)) << "Hint was not pressed";
    EXPECT_TRUE(form->controls().Check1->isChecked());
    EXPECT_FALSE(form->clockTimer().isActive()) << "no game started";
    // The close is queued and runs once exec() below is turning, since quitting before the loop
    // has started would have no effect on it. The form as context object drops the call if the
    // window is gone by then.
    QTimer::singleShot(0, form.get(), [this] { form->close(); });
    QTimer guard;
    guard.setSingleShot(true);
    // If closing fails to end the loop, the guard ends it with 99 after ten seconds, so the test
    // fails instead of hanging. Being local, it cannot fire into a later test.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    // The window is destroyed before the file is read, so a write made on the way down would be
    // caught too.
    form.reset();
    EXPECT_EQ(TempFolder::read(file()), record("2026/11/03", 95));
}

TEST_F(Window, PerfectGameSetsANewBestOnScreenAndOnDisk) {
    open();
    playGame(std::vector<int>(10, 1));
    EXPECT_EQ(form->game().state(), GameFlow::State::Idle);
    EXPECT_EQ(form->controls().Label7->text(), QString::fromUtf8("１００てん　おめでとう！"));
    EXPECT_EQ(form->controls().jikan->text(), "0:30");
    EXPECT_EQ(form->controls().namae->text(), "2026/12/22");
    EXPECT_EQ(form->controls().jikan->background(), yellow);
    EXPECT_EQ(form->controls().jikan1[0]->text(), "0:30");
    EXPECT_EQ(form->controls().jikan1[0]->background(), yellow);
    // The game was played in the first range, so the second range's time of today keeps its white
    // background.
    EXPECT_EQ(form->controls().jikan1[1]->background(), white);
    EXPECT_EQ(TempFolder::read(file()), record("2026/12/22", 30));
    EXPECT_TRUE(form->circleShown());
    // The colour of the last right press stays after the game ends; it is the next question that
    // turns the buttons yellow again.
    EXPECT_EQ(bg(form->controls().Command3[1]), cyan);
    EXPECT_FALSE(form->clockTimer().isActive());
    EXPECT_EQ(form->controls().Label12->text(), QString::fromUtf8("（ 10 ）"));
}

TEST_F(Window, WrongPressAndTimeoutShowTheCross) {
    open();
    // One question is scripted before each moment that asks one: here for the start, and again
    // below before the wake that ends the pause. The right-hand button is the right answer, so
    // pressing Command3[0] is a mistake.
    script(1);
    click(form->controls().Command1);
    EXPECT_FALSE(form->circleShown()) << "the first question hides the circle";
    EXPECT_TRUE(form->clockTimer().isActive());
    EXPECT_EQ(form->controls().Label7->text(), "");
    think(1000);
    click(form->controls().Command3[0]);
    EXPECT_TRUE(form->crossShown());
    EXPECT_EQ(bg(form->controls().Command3[0]), magenta);
    EXPECT_EQ(bg(form->controls().Command3[1]), yellow);
    script(1);
    wake();
    EXPECT_FALSE(form->crossShown());
    think(10000);
    // The timer is fired by hand at exactly ten seconds. The limit has to be exceeded, not just
    // reached, so the question stays open until the next wake.
    drive::fire(form->wakeTimer());
    ASSERT_EQ(form->game().state(), GameFlow::State::Asking) << "ten seconds is not yet late";
    wake();
    EXPECT_TRUE(form->crossShown());
    // Running out of time colours neither button, unlike a wrong press, because no button was
    // chosen.
    EXPECT_EQ(bg(form->controls().Command3[0]), yellow);
    EXPECT_EQ(bg(form->controls().Command3[1]), yellow);
}

TEST_F(Window, ImperfectGameShowsTheScoreAndWhitensTheRecords) {
    open();
    // Eight right answers, one wrong press (0) and one question left to run out (-1) make 80
    // points: a timeout costs as much as a mistake.
    playGame({1, 1, 1, 1, 1, 1, 1, 0, -1, 1});
    EXPECT_EQ(form->controls().Label7->text(), QString::fromUtf8("ざんねん  80てん がんばろう！"));
    EXPECT_EQ(form->controls().jikan->background(), white);
    EXPECT_EQ(form->controls().jikan->text(), "0:00");
    // The file is still empty after the game, so a score below 100 stores no time.
    EXPECT_TRUE(TempFolder::read(file()).empty());
}

TEST_F(Window, ClockRefreshShowsTheElapsedTime) {
    open();
    script(1);
    click(form->controls().Command1);
    // 65.4 seconds round to 65, shown as 1:05. The clock timer is fired by hand, so no real time
    // passes.
    think(65400);
    drive::fire(form->clockTimer());
    EXPECT_EQ(form->controls().Command4->text(), "1:05");
}

TEST_F(Window, StoredDateIsDecodedAsWindows932) {
    // Three two-byte kana and four spaces fill the same ten bytes as a date such as 2026/11/03,
    // but show as seven characters.
    open(record("\x82\xB7\x82\xA4\x82\xB6    ", 95), true);
    EXPECT_EQ(form->controls().namae->text(), QString::fromUtf8("すうじ    "));
}

TEST_F(Window, EndOrClosingDuringAGameLeavesTheEventLoopWithZero) {
    const std::pair<const char*, std::function<void(Form1&)>> ways[] = {
        {"End", [](Form1& f) { click(f.controls().Command5); }},
        {"the window frame", [](Form1& f) { f.close(); }},
    };
    for (const auto& [name, finish] : ways) {
        open(record("2026/11/03", 95), true);
        script(1);
        // A game is under way when the window goes, so the unchanged file below also shows that a
        // broken-off game leaves the best record alone.
        click(form->controls().Command1);
        // Capturing finish by reference works because exec() returns before this round of the loop
        // ends.
        QTimer::singleShot(0, form.get(), [this, &finish] { finish(*form); });
        // Only a bound in case the loop is never left; not a timing assertion.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(10000);
        EXPECT_EQ(QApplication::exec(), 0) << name;
        EXPECT_EQ(TempFolder::read(file()), record("2026/11/03", 95)) << name;
    }
}

TEST_F(Window, KanaHaveAJapaneseFont) {
    open();
    for (QWidget* w : std::initializer_list<QWidget*>{
             form->controls().Label1, form->controls().Label13, form->controls().Command1}) {
        // QFontInfo describes the font the system really matched, whereas the widget's QFont holds
        // just the one asked for, which may not be installed.
        const QFontInfo info(w->font());
        EXPECT_TRUE(info.family().startsWith("IPA") || info.family().startsWith("Noto Sans") ||
                    info.family().startsWith("MS"))
            << w->objectName().toStdString() << ": " << info.family().toStdString();
        const QFontMetrics metrics(w->font());
        // One character of each sort the window's texts use: hiragana, katakana, a full-width
        // digit and the ideographic space.
        for (const char32_t kana : {U'す', U'ス', U'１', U'　'}) {
            EXPECT_TRUE(metrics.inFontUcs4(kana)) << w->objectName().toStdString();
        }
    }
}

TEST_F(Window, GameRunsTheSameWithoutSoundDeviceOrCueFiles) {
    const std::filesystem::path previous = std::filesystem::current_path();
    TempFolder empty;
    // The working directory belongs to the whole process. An empty one means that files looked up
    // by a relative path are not found.
    std::filesystem::current_path(empty.path());
    const char* const previousAlsa = std::getenv("ALSA_CONFIG_PATH");
    // Copied at once, because the pointer from getenv may no longer hold once the variable is
    // changed.
    const std::string restoreAlsa = previousAlsa != nullptr ? previousAlsa : "";
    const struct {
        const char* name;
        const char* alsa;
    } outputs[] = {{"no device", soundoutputs::noDevice},
                   {"ALSA's null device", soundoutputs::nullDevice}};
    for (const auto& output : outputs) {
        soundoutputs::use(empty / "alsa.conf", output.alsa);
        // The record file is emptied for each output; otherwise the second round would find the 30
        // seconds of the first and could pass without storing anything.
        TempFolder::write(file(), "");
        open();
        const auto started = std::chrono::steady_clock::now();
        playGame(std::vector<int>(10, 1));
        // Loose on purpose: a call that waited for sound would take seconds, not milliseconds.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2))
            << output.name;
        EXPECT_EQ(form->controls().Label7->text(), QString::fromUtf8("１００てん　おめでとう！"))
            << output.name;
        EXPECT_EQ(TempFolder::read(file()), record("2026/12/22", 30)) << output.name;
        form.reset();
    }
    setenv("ALSA_CONFIG_PATH", restoreAlsa.c_str(), 1);
    // Later tests need the old directory back, and the process must have left the temporary folder
    // before `empty` goes out of scope.
    std::filesystem::current_path(previous);
}

TEST_F(Window, StoredDatesShowAsPlainTextOnOneLine) {
    open(record("2026/11/03", 95), true);
    // An ordinary date gives the height of one line, the measure for the odd ones below; a line
    // break let through would make the label taller.
    const int oneLine = form->controls().namae->height();
    form.reset();
    // Each stored text is ten bytes. A control byte or a byte that cannot be decoded shows as one
    // 〓, while a two-byte pair with no character shows as a single 〓, not two. The control-byte
    // literal is split because \x7F would otherwise take the following 2 as a further hex digit.
    const struct {
        const char* name;
        std::string stored;
        QString shown;
    } cases[] = {
        {"markup", "<b>BOLD</b", "<b>BOLD</b"},
        {"control bytes",
         "20\n6/\t2/\x7F"
         "2",
         QString::fromUtf8("20〓6/〓2/〓2")},
        {"bytes the code page lacks", "2026/\x80\xA0\xFD  ", QString::fromUtf8("2026/〓〓〓  ")},
        {"a pair the code page lacks", "2026/\x82\x80/22", QString::fromUtf8("2026/〓/22")},
        {"the first half of a pair last", "2026/12/2\x82", QString::fromUtf8("2026/12/2〓")},
    };
    for (const auto& c : cases) {
        open(record(c.stored, 95), true);
        EXPECT_EQ(form->controls().namae->text(), c.shown) << c.name;
        EXPECT_EQ(form->controls().namae->height(), oneLine) << c.name;
        EXPECT_GE(form->controls().namae->width(),
                  form->controls().namae->fontMetrics().horizontalAdvance(c.shown))
            << c.name << ": every character is drawn as it stands";
        // The replacement is for the screen alone: opening the window must not write the marks
        // back over the stored bytes.
        EXPECT_EQ(TempFolder::read(file()), record(c.stored, 95)) << c.name;
        form.reset();
    }
}

// One locale writes one form, whatever the day: the C locale's "1 Jan 2026" would fit the record
// but "22 Dec 2026" would not, so both take the numeric form.
TEST(ShortDate, FitsTheRecordOrTakesTheNumericFormForTheWholeLocale) {
    // The limit is ten characters: "1 Jan 2026" has ten and "22 Dec 2026" eleven. Each locale is
    // therefore tried with a long and a short date, and both must come out in the same style.
    const struct {
        const char* locale;
        QDate date;
        const char* text;
    } cases[] = {
        {"C", QDate(2026, 12, 22), "2026/12/22"},     {"C", QDate(2026, 1, 1), "2026/01/01"},
        {"ja_JP", QDate(2026, 12, 22), "2026/12/22"}, {"ja_JP", QDate(2026, 1, 1), "2026/01/01"},
        {"en_US", QDate(2026, 12, 22), "12/22/26"},   {"en_US", QDate(2026, 1, 1), "1/1/26"},
        {"de_DE", QDate(2026, 12, 22), "22.12.26"},   {"de_DE", QDate(2026, 1, 1), "01.01.26"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortDateText(QLocale(c.locale), c.date), c.text)
            << c.locale << " " << c.date.toString().toStdString();
    }
}

TEST_F(Window, DateOfANewBestInTheCLocaleIsShownAsStored) {
    // Replaces the fixture's source of the date before the window opens, so the stored and shown
    // text comes from the real shortDateText.
    today = [] { return shortDateText(QLocale::c(), QDate(2026, 12, 22)); };
    open();
    playGame(std::vector<int>(10, 1));
    EXPECT_EQ(form->controls().namae->text(), "2026/12/22");
    EXPECT_EQ(TempFolder::read(file()), record("2026/12/22", 30));
}
