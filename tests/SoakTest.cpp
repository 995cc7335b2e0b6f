/*
 * Plays a thousand games through the real window with random clicks and waits, and keeps a small
 * model of the answer area beside it. The actions update the model from what was clicked and from
 * the game's changes of state, and the window is compared with it after each action of a running
 * game. Once a game is over, the record labels are compared with today's list and with the file on
 * disk. Time comes from a fake clock, and both the actions and the game draw from one engine with
 * a fixed seed, so a failure can be repeated.
 */
#include "fakes/FakeClock.h"
#include "fakes/FormDriver.h"
#include "fakes/RecordBytes.h"
#include "fakes/TempFolder.h"
#include "quiz/ClockText.h"
#include "records/BestRecord.h"
#include "window/Caption.h"
#include "window/ColourButton.h"
#include "window/Form1.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <string>

namespace {

const QColor yellow(0xFFFF00), cyan(0x00FFFF), magenta(0xFF00FF);

// Reads the full-width digits U+FF10 to U+FF19 as a decimal number and skips other characters: １２
// gives 1 * 10 + 2 = 12, and a caption without such digits gives 0.
int captionValue(const QString& caption) {
    int value = 0;
    for (const QChar c : caption) {
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) {
            value = value * 10 + (c.unicode() - 0xFF10);
        }
    }
    return value;
}

// What the answer area must show, kept from what the soak did and what the game judged.
struct Expected {
    bool circle = true;
    bool cross = false;
    std::array<QColor, 2> colours{yellow, yellow};
    int left = 0;
    int right = 0;
};

class Soak : public ::testing::Test {
protected:
    Soak() {
        form = std::make_unique<Form1>(
            clock, [this] { return unit(engine); }, [] { return std::string("2026/12/22"); });
        EXPECT_FALSE(form->load(folder.path().string()));
        form->show();
    }

    GameFlow::State state() const { return form->game().state(); }

    void noteQuestion() {
        expected.circle = expected.cross = false;
        expected.colours = {yellow, yellow};
        // Taken from the captions, so the answers are judged by the numbers the player sees.
        expected.left = captionValue(form->controls().Command3[0]->text());
        expected.right = captionValue(form->controls().Command3[1]->text());
    }
    void press(int index) {
        // Read before the click, which may itself end the asking. A press in another state leaves
        // the model as it is.
        const bool asking = state() == GameFlow::State::Asking;
        drive::click(form->controls().Command3[index]);
        if (asking) {
            // Button 1 is right when the right number is greater, button 0 otherwise. With 3 and
            // 7, index 1 gives true == true, right, and index 0 gives false == true, wrong.
            const bool right = (index == 1) == (expected.left < expected.right);
            expected.circle = right;
            expected.cross = !right;
            expected.colours[index] = right ? cyan : magenta;
        }
    }
    // Moves time on by up to `ms`, waking the game at each moment it asked for.
    void wait(int ms) {
        const std::int64_t target = clock.ms() + ms;
        while (form->wakeTimer().isActive() &&
               clock.ms() + form->wakeTimer().interval() <= target) {
            const GameFlow::State before = state();
            drive::wake(*form, clock);
            // Asking turned to showing without a press, so the time ran out: the cross appears,
            // but neither button changes colour.
            if (before == GameFlow::State::Asking && state() == GameFlow::State::Showing) {
                expected.circle = false;
                expected.cross = true;
            } else if (before == GameFlow::State::Showing && state() == GameFlow::State::Asking) {
                noteQuestion();
            }
        }
        // The rest of the time, too short to reach the next wake, still passes.
        clock.setMs(target);
    }
    void randomAction(bool skilled) {
        // Of twenty equally likely draws, 0 to 4 are one control each, 5 to 8 press an answer and
        // the remaining eleven let time pass.
        switch (std::uniform_int_distribution(0, 19)(engine)) {
        case 0:
            drive::click(form->controls().Option1[std::uniform_int_distribution(0, 3)(engine)]);
            // Choosing an option turns both buttons yellow even during a game, while the circle
            // and the cross stay.
            expected.colours = {yellow, yellow};
            break;
        case 1:
            drive::click(form->controls().Command6);
            break;
        case 2:
            drive::click(form->controls().Check1);
            break;
        case 3:
            drive::click(form->controls().Command2);
            if (!form->controls().Check1->isChecked()) {
                ASSERT_EQ(form->eraseQuestion(), nullptr) << "Erase beyond the closed panel";
                break;
            }
            ASSERT_NE(form->eraseQuestion(), nullptr);
            drive::click(form->eraseQuestion()->button(engine() % 2 ? QMessageBox::Ok
                                                                    : QMessageBox::Cancel));
            break;
        case 4: {
            // Only a click made while idle starts a game and so brings a new question to note.
            const bool idle = state() == GameFlow::State::Idle;
            drive::click(form->controls().Command1);
            if (idle) {
                noteQuestion();
            }
            break;
        }
        case 5:
        case 6:
        case 7:
        case 8:
            press(skilled ? (expected.left < expected.right ? 1 : 0)
                          : static_cast<int>(engine() % 2));
            break;
        default:
            wait(std::uniform_int_distribution(0, 4000)(engine));
            break;
        }
    }
    void checkAnswerArea() {
        ASSERT_EQ(form->circleShown(), expected.circle);
        ASSERT_EQ(form->crossShown(), expected.cross);
        ASSERT_EQ(form->controls().Command3[0]->background(), expected.colours[0]);
        ASSERT_EQ(form->controls().Command3[1]->background(), expected.colours[1]);
    }
    void checkRecords() {
        const auto& today = form->results().todayTimes();
        ASSERT_TRUE(std::is_sorted(today.begin(), today.end()));
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(form->controls().jikan1[i]->text().toStdString(), clockText(today[i]));
        }
        const std::string bytes = TempFolder::read(folder / BestRecord::FileName);
        std::string date;
        int seconds = BestRecord::NoRecordSeconds;
        // Nothing read means no record, for which the window must show NoRecordSeconds and an
        // empty date.
        if (!bytes.empty()) {
            ASSERT_EQ(bytes.size(), 12u);
            date = bytes.substr(0, 10);
            seconds = recordbytes::seconds(bytes);
        }
        ASSERT_EQ(form->bestSeconds(), seconds);
        ASSERT_EQ(form->controls().jikan->text().toStdString(), clockText(seconds));
        // The file pads the date with spaces, so both sides are trimmed. For a string with no
        // other character, npos + 1 wraps to 0 and everything is erased.
        const auto trimmed = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
        ASSERT_EQ(trimmed(form->controls().namae->text().toStdString()), trimmed(date));
    }

    TempFolder folder;
    FakeClock clock;
    std::mt19937_64 engine{20261222};
    std::uniform_real_distribution<double> unit{0.0, 1.0};
    // Declared after the folder, the clock and the engine, so that it is destroyed before them.
    std::unique_ptr<Form1> form;
    Expected expected;
};

} // namespace

TEST_F(Soak, ThousandGamesOfRandomActionsKeepTheWindowTrue) {
    int perfect = 0;
    for (int game = 0; game < 1000; ++game) {
        const bool skilled = game % 3 == 0;
        for (int i = std::uniform_int_distribution(0, 3)(engine); i > 0; --i) {
            randomAction(skilled);
        }
        // One of the actions above may already have started a game, and then it is simply played
        // on.
        if (state() == GameFlow::State::Idle) {
            drive::click(form->controls().Command1);
            noteQuestion();
        }
        while (state() != GameFlow::State::Idle) {
            randomAction(skilled);
            checkAnswerArea();
        }
        perfect += form->game().correctCount() == 10;
        checkAnswerArea();
        checkRecords();
        // An ASSERT in a helper leaves only that helper, so the test has to ask whether one failed
        // before it goes on.
        if (HasFatalFailure()) {
            FAIL() << "after game " << game;
        }
    }
    // Every third game, 334 in all, presses only right answers, but a question can still run out
    // of time, so the bound is far lower.
    EXPECT_GT(perfect, 50) << "the soak must also set records";
}
