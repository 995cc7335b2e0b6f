#include "fakes/Contrast.h"
#include "fakes/RecordBytes.h"
#include "fakes/TempFolder.h"
#include "fakes/WindowFixture.h"
#include "window/Caption.h"
#include "window/FocusRing.h"
#include "window/Form1.h"
#include "window/Layout.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

QWidget* focused() {
    return QApplication::focusWidget();
}

// A key as the desktop delivers it: to the widget with the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "nothing has the focus";
    QTest::keyClick(target, key, modifiers);
}

// A key held down: the repeats the desktop sends after the first press.
void holdRepeat(Qt::Key key) {
    // keyClick sends a fresh press and release, so the event is built by hand with the auto-repeat
    // flag, its last argument, set.
    QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(QApplication::focusWidget(), &repeat);
}

std::string nameOf(const QWidget* w) {
    return w == nullptr ? "nothing" : w->objectName().toStdString();
}

class Keyboard : public Window {
protected:
    // Hides Window::open and adds the activation, without which no widget has the focus and press
    // fails.
    void open() {
        Window::open();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The Tab stops after Start, in order and ending on Start again, for the first range chosen
    // and the record panel closed. Erase is left out, as it is a stop only while the panel is
    // open.
    std::vector<QWidget*> narrowChain() const {
        return {form->controls().Check1,      form->controls().Command6,
                form->controls().Command5,    form->controls().Option1[0],
                form->controls().Command3[0], form->controls().Command3[1],
                form->controls().Command1};
    }
};

} // namespace

TEST_F(Keyboard, TabAndShiftTabGoInReadingOrder) {
    open();
    EXPECT_EQ(focused(), form->controls().Command1) << "the focus starts on Start";
    // From Start: the record box, then round to the title row, the ranges (the chosen one
    // only), the answers and back to Start; with the record panel open, Erase after the box.
    const struct {
        const char* name;
        int option;
        bool panel;
        std::vector<QWidget*> chain;
    } cases[] = {
        {"narrow", 0, false, narrowChain()},
        {"the third range, the panel open",
         2,
         true,
         {form->controls().Check1, form->controls().Command2, form->controls().Command6,
          form->controls().Command5, form->controls().Option1[2], form->controls().Command3[0],
          form->controls().Command3[1], form->controls().Command1}},
    };
    for (const auto& c : cases) {
        click(form->controls().Option1[c.option]);
        // A click turns the box over, so it is clicked only when its state differs from the one
        // wanted.
        if (form->controls().Check1->isChecked() != c.panel) {
            click(form->controls().Check1);
        }
        form->controls().Command1->setFocus();
        for (QWidget* expected : c.chain) {
            press(Qt::Key_Tab);
            EXPECT_EQ(focused(), expected) << c.name << ": " << nameOf(focused());
        }
        // The forward run ended on the last stop, Start, so going back begins one before it: seven
        // stops take six steps back to the record box.
        for (auto back = c.chain.rbegin() + 1; back != c.chain.rend(); ++back) {
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(focused(), *back) << c.name << " backwards: " << nameOf(focused());
        }
    }
}

TEST_F(Keyboard, ArrowsMoveAmongTheRangesAndChooseThem) {
    open();
    form->controls().Option1[0]->setFocus();
    // The ranges lie two by two, 0 above 1 on the left and 2 above 3 on the right. Each step
    // starts where the last one ended, 0 to 1 to 3 to 2 to 0, so their order matters. left is the
    // number the chosen range puts on the left button.
    const struct {
        Qt::Key key;
        int chosen;
        const char* left;
    } steps[] = {
        {Qt::Key_Down, 1, "７６"},
        {Qt::Key_Right, 3, "４６００"},
        {Qt::Key_Up, 2, "２３５"},
        {Qt::Key_Left, 0, "１２"},
    };
    for (const auto& s : steps) {
        press(s.key);
        EXPECT_EQ(focused(), form->controls().Option1[s.chosen]) << s.left;
        EXPECT_TRUE(form->controls().Option1[s.chosen]->isChecked()) << s.left;
        EXPECT_EQ(form->controls().Command3[0]->text(), QString::fromUtf8(s.left));
    }
}

// Every kind of answer a child can give from the keyboard, judged as the same click would be.
TEST_F(Keyboard, AWholeGameFromTheKeyboard) {
    open();
    script(10);
    press(Qt::Key_Space);
    ASSERT_EQ(form->game().state(), GameFlow::State::Asking) << "Space on Start starts";
    // Ten presses are more than a full round of the seven stops, so a target within it is found,
    // and one that cannot be reached ends the loop instead of hanging the test.
    const auto tabTo = [this](QWidget* target) {
        for (int i = 0; i < 10 && focused() != target; ++i) {
            press(Qt::Key_Tab);
        }
        ASSERT_EQ(focused(), target);
    };
    // Each question is 3 on the left against 7 on the right.
    const struct {
        const char* name;
        std::function<void()> keys;
        bool right;
    } questions[] = {
        {"Right", [] { press(Qt::Key_Right); }, true},
        {"Left", [] { press(Qt::Key_Left); }, false},
        {"Down with the left number above",
         [&] {
             tabTo(form->controls().Command6);
             press(Qt::Key_Space);
             ASSERT_EQ(form->controls().Command3[0]->y(), 220) << "Hint from the keyboard";
             // The numbers now stand one above the other with the 3 on top, so Down picks the 7.
             press(Qt::Key_Down);
         },
         true},
        {"Up with the left number above", [] { press(Qt::Key_Up); }, false},
        {"Up and Down unused side by side, then Right",
         [&] {
             press(Qt::Key_Space);
             ASSERT_EQ(form->controls().Command3[0]->y(), 328);
             // A key still held from the question before must not answer this one.
             holdRepeat(Qt::Key_Right);
             ASSERT_EQ(form->game().state(), GameFlow::State::Asking) << "a held key's repeat";
             press(Qt::Key_Up);
             press(Qt::Key_Down);
             ASSERT_EQ(form->game().state(), GameFlow::State::Asking);
             press(Qt::Key_Right);
         },
         true},
        {"Space on the right button",
         [&] {
             tabTo(form->controls().Command3[1]);
             press(Qt::Key_Space);
         },
         true},
        {"Enter on the left button",
         [&] {
             tabTo(form->controls().Command3[0]);
             press(Qt::Key_Return);
         },
         false},
        {"no key", [] {}, false},
        {"Right from Start's focus",
         [&] {
             tabTo(form->controls().Command1);
             press(Qt::Key_Right);
         },
         true},
        {"Left twice, the second after the judgement",
         [&] {
             // Left is judged at once. The key after it is Right, the correct answer, so a late
             // press that counted would show the circle.
             press(Qt::Key_Left);
             ASSERT_TRUE(form->crossShown());
             press(Qt::Key_Right);
             EXPECT_FALSE(form->circleShown()) << "a press after the judgement is ignored";
         },
         false},
    };
    int score = 0;
    for (const auto& q : questions) {
        ASSERT_EQ(form->game().state(), GameFlow::State::Asking) << q.name;
        think(2000);
        q.keys();
        // This question needs two wakes: the first lets the time run out, which is judged as
        // wrong, and the one below moves on from the judgement.
        if (std::string(q.name) == "no key") {
            wake();
        }
        EXPECT_EQ(form->circleShown(), q.right) << q.name;
        EXPECT_EQ(form->crossShown(), !q.right) << q.name;
        // Five of the ten rows are right, which makes the 50 that the label has to show.
        score += q.right ? 10 : 0;
        wake();
    }
    EXPECT_EQ(form->game().state(), GameFlow::State::Idle);
    EXPECT_EQ(score, 50);
    EXPECT_EQ(form->controls().Label7->text(), QString::fromUtf8("ざんねん  50てん がんばろう！"));
    EXPECT_TRUE(TempFolder::read(file()).empty()) << "no perfect game, no record";
}

// Escape, the keys that close or quit elsewhere and stray keys end nothing and erase nothing,
// whichever control has the focus and with the record panel open.
TEST_F(Keyboard, NoKeyEndsTheProgramOrErasesTheRecordByItself) {
    // Called by its full name because the open of this class takes no record; the activation is
    // therefore repeated here.
    Window::open(recordbytes::record("2026/11/03", 95), true);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    click(form->controls().Check1);
    QSignalSpy ends(form->controls().Command5, &QAbstractButton::clicked);
    QSignalSpy erases(form->controls().Command2, &QAbstractButton::clicked);
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Escape, Qt::NoModifier},    {Qt::Key_Delete, Qt::NoModifier},
        {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Q, Qt::ControlModifier},
        {Qt::Key_W, Qt::ControlModifier},    {Qt::Key_F4, Qt::AltModifier},
        {Qt::Key_F1, Qt::NoModifier},        {Qt::Key_X, Qt::NoModifier},
    };
    std::vector<QWidget*> chain = narrowChain();
    // With Erase added there are eight controls and eight keys, 64 presses in all.
    chain.push_back(form->controls().Command2);
    for (QWidget* control : chain) {
        for (const auto& [key, modifiers] : keys) {
            // Set again before each key, as the key before may have moved the focus.
            control->setFocus();
            press(key, modifiers);
            EXPECT_TRUE(form->isVisible()) << nameOf(control) << " key " << key;
            EXPECT_EQ(form->eraseQuestion(), nullptr) << nameOf(control) << " key " << key;
        }
    }
    EXPECT_EQ(ends.count(), 0);
    EXPECT_EQ(erases.count(), 0);
    EXPECT_EQ(form->game().state(), GameFlow::State::Idle);
    EXPECT_EQ(TempFolder::read(file()), recordbytes::record("2026/11/03", 95));

    // Erase asks first, and Escape or Enter (on Cancel, the default) in the question keep it.
    for (const Qt::Key answer : {Qt::Key_Escape, Qt::Key_Return}) {
        form->controls().Command2->setFocus();
        press(Qt::Key_Space);
        ASSERT_NE(form->eraseQuestion(), nullptr);
        QTest::keyClick(form->eraseQuestion(), answer);
        EXPECT_EQ(form->eraseQuestion(), nullptr);
        EXPECT_EQ(TempFolder::read(file()), recordbytes::record("2026/11/03", 95));
    }
}

// A player who only clicks never sees the ring. Once a key is used it shows on every control in
// turn, black with at least 3:1 against what lies on both its sides, and it is the only change:
// on the form's green, on every button colour and on the answers' judged cyan and magenta.
TEST_F(Keyboard, FocusRingShowsOnlyOnceAKeyIsUsedAndStandsOut) {
    const struct {
        const char* name;
        std::function<void()> before;
    } states[] = {
        {"waiting, the record panel open", [this] { click(form->controls().Check1); }},
        {"a wrong answer",
         [this] {
             script(1);
             click(form->controls().Command1);
             click(form->controls().Command3[0]);
         }},
        {"a right answer",
         [this] {
             script(1);
             click(form->controls().Command1);
             click(form->controls().Command3[1]);
         }},
    };
    for (const auto& state : states) {
        // Each state gets a new window, because a key used in the state before would already have
        // brought the ring out; the reset at the end drops the old one.
        open();
        state.before();
        // The focus is set without a key, so this picture has no ring and serves as the baseline
        // for the pixels below.
        form->controls().Command1->setFocus();
        const QImage unfocused = form->grab().toImage();
        EXPECT_EQ(form->focusRing()->widget(), nullptr) << state.name;
        std::vector<QWidget*> chain = narrowChain();
        if (form->controls().Check1->isChecked()) {
            chain.insert(chain.begin() + 1, form->controls().Command2);
        }
        for (QWidget* control : chain) {
            press(Qt::Key_Tab);
            ASSERT_EQ(focused(), control) << state.name;
            const std::string where = std::string(state.name) + ", " + nameOf(control);
            const QImage shown = form->grab().toImage();
            const QRect around = QRect(control->mapTo(form.get(), QPoint(0, 0)), control->size())
                                     .adjusted(-6, -6, 6, 6);
            int ringPixels = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    // The ring is found by difference: a pixel unlike the baseline counts as ring
                    // and has to lie within six pixels of the control.
                    if (shown.pixel(x, y) == unfocused.pixel(x, y)) {
                        continue;
                    }
                    ++ringPixels;
                    ASSERT_TRUE(around.contains(x, y)) << where << " at " << x << "," << y;
                    const QColor ring = shown.pixelColor(x, y);
                    for (const QPoint side :
                         {QPoint(x - 1, y), QPoint(x + 1, y), QPoint(x, y - 1), QPoint(x, y + 1)}) {
                        // A neighbour that equals the baseline lies outside the ring, so it is
                        // what the ring must stand out from. Neighbours that are ring themselves
                        // are passed over.
                        if (shown.pixel(side) == unfocused.pixel(side)) {
                            ASSERT_GE(contrast(ring, shown.pixelColor(side)), 3.0)
                                << where << " at " << side.x() << "," << side.y();
                        }
                    }
                }
            }
            // The ring needs more pixels than the outline of the control has: at 100 by 40 that is
            // more than 280, so a few stray pixels or a single side do not pass.
            EXPECT_GT(ringPixels, 2 * (control->width() + control->height())) << where;
        }
        form.reset();
    }
}

// The ring belongs to the game's window: when the focus goes to a dialog (the erase question, or
// another of the game's own) or to another top-level window it stays out of that window, and it
// is back on the control that had the focus once the focus returns.
TEST_F(Keyboard, TheRingStaysInTheGamesWindow) {
    const struct {
        const char* name;
        // Qt::Widget for the erase question, opened from the keyboard.
        Qt::WindowType otherWindow;
    } cases[] = {
        {"the erase question", Qt::Widget},
        {"a dialog of the game's own", Qt::Dialog},
        {"another top-level window", Qt::Window},
    };
    for (const auto& c : cases) {
        Window::open(recordbytes::record("2026/11/03", 95), true);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        click(form->controls().Check1);
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QWidget* const control = focused();
        ASSERT_EQ(control, form->controls().Command2) << c.name;
        ASSERT_EQ(form->focusRing()->widget(), control) << c.name;
        const auto ringStaysHome = [&] {
            const QWidget* on = form->focusRing()->widget();
            EXPECT_TRUE(on == nullptr || on->window() == form.get())
                << c.name << ": the ring went into another window";
            EXPECT_EQ(form->focusRing()->window(), form.get()) << c.name;
        };
        if (c.otherWindow == Qt::Widget) {
            press(Qt::Key_Space);
            QMessageBox* box = form->eraseQuestion();
            ASSERT_NE(box, nullptr) << c.name;
            ASSERT_TRUE(QTest::qWaitFor([box] { return box->isActiveWindow(); })) << c.name;
            ASSERT_EQ(focused()->window(), box) << c.name;
            ringStaysHome();
            QTest::keyClick(focused(), Qt::Key_Escape);
            ASSERT_EQ(form->eraseQuestion(), nullptr) << c.name;
        } else {
            QWidget other(c.otherWindow == Qt::Dialog ? form.get() : nullptr, c.otherWindow);
            auto* button = new QPushButton(QStringLiteral("OK"), &other);
            button->setFocusPolicy(Qt::StrongFocus);
            other.show();
            other.activateWindow();
            button->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([button] { return focused() == button; })) << c.name;
            ringStaysHome();
        }
        // The window manager gives the focus back to the game's window.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] {
            return QGuiApplication::focusWindow() == form->windowHandle();
        })) << c.name;
        EXPECT_EQ(focused(), control) << c.name;
        EXPECT_EQ(form->focusRing()->widget(), control) << c.name << ": the ring is back";
        form.reset();
    }
}

// A held key answers one question and presses one button, whether the desktop flags its repeats
// or, as on the way through an assistive tool's bridge, sends them as plain presses with no
// release between: the next question waits for a fresh press. (Space presses a button only as
// it is released, so holding it cannot answer twice.)
TEST_F(Keyboard, AHeldKeyAnswersOnce) {
    const struct {
        const char* name;
        Qt::Key key;
        // Tab presses from Start to the control it is pressed on.
        int tabs;
        bool flagged;
    } cases[] = {
        {"Right, flagged repeats", Qt::Key_Right, 0, true},
        {"Right, repeats as plain presses", Qt::Key_Right, 0, false},
        {"Enter on the right number, flagged repeats", Qt::Key_Return, 6, true},
        {"Enter on the right number, repeats as plain presses", Qt::Key_Return, 6, false},
    };
    for (const auto& c : cases) {
        open();
        script(3);
        press(Qt::Key_Space);
        ASSERT_EQ(form->game().state(), GameFlow::State::Asking) << c.name;
        for (int i = 0; i < c.tabs; ++i) {
            press(Qt::Key_Tab);
        }
        ASSERT_EQ(focused(), c.tabs == 0 ? form->controls().Command1
                                         : static_cast<QWidget*>(form->controls().Command3[1]))
            << c.name;
        const auto down = [&c](bool repeat) {
            QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier, QString(),
                            repeat && c.flagged);
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        };
        down(false);
        ASSERT_EQ(form->game().state(), GameFlow::State::Showing) << c.name << ": answered";
        wake();
        ASSERT_EQ(form->game().state(), GameFlow::State::Asking) << c.name;
        for (int i = 0; i < 5; ++i) {
            down(true);
        }
        EXPECT_EQ(form->game().state(), GameFlow::State::Asking)
            << c.name << ": the held key answered the next question";
        QKeyEvent up(QEvent::KeyRelease, c.key, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &up);
        press(c.key);
        EXPECT_EQ(form->game().state(), GameFlow::State::Showing)
            << c.name << ": a fresh press answers";
        form.reset();
    }
}

// An arrow that answers nothing (no question waits, the judged one shows, Up or Down with the
// numbers side by side) does nothing: it neither walks the focus into the ranges nor chooses one.
TEST_F(Keyboard, ArrowsThatAnswerNothingLeaveTheRangesAlone) {
    const struct {
        const char* name;
        std::function<void()> before;
        Qt::Key key;
    } cases[] = {
        {"Right before a game", [] {}, Qt::Key_Right},
        {"Down before a game", [] {}, Qt::Key_Down},
        {"Left during the pause",
         [this] {
             script(2);
             press(Qt::Key_Space);
             press(Qt::Key_Right);
         },
         Qt::Key_Left},
        {"Up with the numbers side by side",
         [this] {
             script(1);
             press(Qt::Key_Space);
         },
         Qt::Key_Up},
        {"Right on Hint before a game", [] { press(Qt::Key_Tab); }, Qt::Key_Right},
    };
    for (const auto& c : cases) {
        open();
        c.before();
        QWidget* const before = focused();
        const GameFlow::State state = form->game().state();
        const QString left = form->controls().Command3[0]->text();
        for (int i = 0; i < 3; ++i) {
            press(c.key);
        }
        EXPECT_EQ(focused(), before) << c.name << ": " << nameOf(focused());
        EXPECT_TRUE(form->controls().Option1[0]->isChecked()) << c.name;
        EXPECT_EQ(form->controls().Command3[0]->text(), left) << c.name;
        EXPECT_EQ(form->game().state(), state) << c.name;
        form.reset();
    }
}

// The very first key shows the ring, whichever key it is, even one that moves nothing.
TEST_F(Keyboard, TheRingShowsAfterTheVeryFirstKey) {
    for (const Qt::Key key :
         {Qt::Key_X, Qt::Key_Escape, Qt::Key_Shift, Qt::Key_Left, Qt::Key_Tab}) {
        open();
        ASSERT_EQ(form->focusRing()->widget(), nullptr) << key;
        press(key);
        EXPECT_TRUE(form->keyboardUsed()) << key;
        EXPECT_EQ(form->focusRing()->widget(), focused()) << key;
        form.reset();
    }
}

// A key still down as another window takes the focus is let go there, and its release never
// comes back to this window: once the focus is back, the next press of that key is a fresh one
// and answers. The other window may be a top-level one or a dialog of the game's own.
TEST_F(Keyboard, AKeyHeldAsTheFocusLeavesAnswersAgainOnceItIsBack) {
    const struct {
        const char* name;
        Qt::Key key;
        // Tab presses from Start to the control it is pressed on.
        int tabs;
        bool dialog;
    } cases[] = {
        {"Right, another top-level window", Qt::Key_Right, 0, false},
        {"Right, a dialog of the game's own", Qt::Key_Right, 0, true},
        {"Enter on the right number, another top-level window", Qt::Key_Return, 6, false},
        {"Enter on the right number, a dialog of the game's own", Qt::Key_Return, 6, true},
    };
    for (const auto& c : cases) {
        open();
        script(3);
        press(Qt::Key_Space);
        for (int i = 0; i < c.tabs; ++i) {
            press(Qt::Key_Tab);
        }
        QWidget* const control = focused();
        ASSERT_NE(control, nullptr) << c.name;
        const auto down = [&c] {
            QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        };
        down();
        ASSERT_EQ(form->game().state(), GameFlow::State::Showing) << c.name << ": answered";

        {
            QWidget other(c.dialog ? form.get() : nullptr, c.dialog ? Qt::Dialog : Qt::Window);
            other.resize(200, 100);
            other.show();
            other.activateWindow();
            // A dialog counts as active with its parent at once; the focus comes to it later.
            ASSERT_TRUE(QTest::qWaitFor([&other] {
                return QGuiApplication::focusWindow() == other.windowHandle();
            })) << c.name;
            QTest::keyRelease(&other, c.key);
        }
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get())) << c.name;
        ASSERT_EQ(focused(), control) << c.name << ": the focus is back where it was";

        wake();
        ASSERT_EQ(form->game().state(), GameFlow::State::Asking) << c.name;
        down();
        EXPECT_EQ(form->game().state(), GameFlow::State::Showing)
            << c.name << ": the first press after the focus came back answers";
        form.reset();
    }
}

// With no control focused the toolkit gives keys to the window itself, and they play as from any
// control: Tab starts the reading order at its first control and Shift+Tab at the last one shown,
// the first key shows the ring, and an answer key answers.
TEST_F(Keyboard, KeysWithNoControlFocusedPlayAsFromAnyControl) {
    const auto unfocus = [this] {
        focused()->clearFocus();
        ASSERT_EQ(focused(), nullptr);
        ASSERT_TRUE(form->isActiveWindow());
    };
    const struct {
        const char* name;
        bool panel;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<QWidget*(const Form1::Controls&)> lands;
    } cases[] = {
        {"Tab", false, Qt::Key_Tab, Qt::NoModifier, [](const auto& c) { return c.Command6; }},
        {"Tab, the panel open", true, Qt::Key_Tab, Qt::NoModifier,
         [](const auto& c) { return c.Command6; }},
        {"Shift+Tab", false, Qt::Key_Backtab, Qt::ShiftModifier,
         [](const auto& c) { return c.Check1; }},
        {"Shift+Tab, the panel open", true, Qt::Key_Backtab, Qt::ShiftModifier,
         [](const auto& c) { return c.Command2; }},
    };
    for (const auto& c : cases) {
        open();
        if (c.panel) {
            click(form->controls().Check1);
        }
        unfocus();
        QTest::keyClick(form->windowHandle(), c.key, c.modifiers);
        EXPECT_EQ(focused(), c.lands(form->controls())) << c.name << ": " << nameOf(focused());
        EXPECT_EQ(form->focusRing()->widget(), focused()) << c.name << ": the ring shows";
        form.reset();
    }

    open();
    script(1);
    click(form->controls().Command1);
    unfocus();
    QTest::keyClick(form->windowHandle(), Qt::Key_Right);
    EXPECT_TRUE(form->circleShown()) << "Right answers";
}
