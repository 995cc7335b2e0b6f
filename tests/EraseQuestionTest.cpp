#include "fakes/RecordBytes.h"
#include "fakes/TempFolder.h"
#include "fakes/WindowFixture.h"
#include "window/Form1.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using recordbytes::record;

class EraseQuestionTest : public Window {
protected:
    // The record panel open and the question just asked, as a player opens it.
    QMessageBox* ask() {
        Window::open(record("2026/11/03", 95), true);
        click(form->controls().Check1);
        focusBefore = form->focusWidget();
        click(form->controls().Command2);
        QMessageBox* box = form->eraseQuestion();
        box->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        return box;
    }
    bool erased() const { return TempFolder::read(file()) == recordbytes::erased; }

    QWidget* focusBefore = nullptr;
};

void keys(QMessageBox* box, const std::vector<Qt::Key>& sequence) {
    for (const Qt::Key key : sequence) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : box, key);
    }
}

} // namespace

// The arrow keys, which a child who plays from the keyboard presses all game, never reach OK;
// only Tab to OK and a press there erases.
TEST_F(EraseQuestionTest, OnlyADeliberateOkErases) {
    const struct {
        const char* name;
        std::vector<Qt::Key> keys;
        bool erases;
    } cases[] = {
        {"Return", {Qt::Key_Return}, false},
        {"Escape", {Qt::Key_Escape}, false},
        {"Space", {Qt::Key_Space}, false},
        {"Right, Return", {Qt::Key_Right, Qt::Key_Return}, false},
        {"Left, Return", {Qt::Key_Left, Qt::Key_Return}, false},
        {"Down, Return", {Qt::Key_Down, Qt::Key_Return}, false},
        {"Up, Return", {Qt::Key_Up, Qt::Key_Return}, false},
        {"Right, Space", {Qt::Key_Right, Qt::Key_Space}, false},
        {"Tab, Tab, Return: back on Cancel", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, false},
        {"Tab, Return", {Qt::Key_Tab, Qt::Key_Return}, true},
        {"Tab, Space", {Qt::Key_Tab, Qt::Key_Space}, true},
        {"Shift+Tab, Return", {Qt::Key_Backtab, Qt::Key_Return}, true},
    };
    for (const auto& c : cases) {
        QMessageBox* box = ask();
        ASSERT_NE(box, nullptr) << c.name;
        keys(box, c.keys);
        EXPECT_EQ(form->eraseQuestion(), nullptr) << c.name << ": the question is answered";
        EXPECT_EQ(erased(), c.erases) << c.name;
        ASSERT_NE(focusBefore, nullptr);
        EXPECT_EQ(form->focusWidget(), focusBefore)
            << c.name << ": the keyboard player goes on from where the focus was";
        form.reset();
    }
}

// While the question is open nothing reaches the window behind it: not an assistive tool's
// Press or Toggle, which bypass every event filter, nor a click or a key.
TEST_F(EraseQuestionTest, NothingPassesTheOpenQuestion) {
    const auto action = [](QWidget* control, const QString& name) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(face, nullptr);
        if (QAccessibleActionInterface* actions = face->actionInterface()) {
            actions->doAction(name);
        }
    };
    const QString press = QAccessibleActionInterface::pressAction();
    const QString toggle = QAccessibleActionInterface::toggleAction();
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"Press on Start", [&] { action(form->controls().Command1, press); }},
        {"Press on End", [&] { action(form->controls().Command5, press); }},
        {"Press on Hint", [&] { action(form->controls().Command6, press); }},
        {"Press on Erase", [&] { action(form->controls().Command2, press); }},
        {"Toggle on a range", [&] { action(form->controls().Option1[2], toggle); }},
        {"Press on a range", [&] { action(form->controls().Option1[3], press); }},
        {"Toggle on the record box", [&] { action(form->controls().Check1, toggle); }},
        {"a click on Start", [&] { click(form->controls().Command1); }},
        {"a click on a range", [&] { click(form->controls().Option1[1]); }},
        {"Space sent to Start", [&] { QTest::keyClick(form->controls().Command1, Qt::Key_Space); }},
    };
    for (const auto& c : cases) {
        QMessageBox* box = ask();
        ASSERT_NE(box, nullptr);
        // An assistive tool's press puts a button down at once and clicks it a moment later.
        std::vector<std::unique_ptr<QSignalSpy>> pressed;
        for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
                 form->controls().Command1, form->controls().Command2, form->controls().Command5,
                 form->controls().Command6}) {
            pressed.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::pressed));
        }
        c.act();
        for (const auto& spy : pressed) {
            EXPECT_EQ(spy->count(), 0) << c.name << ": a button went down";
        }
        EXPECT_EQ(form->game().state(), GameFlow::State::Idle) << c.name;
        EXPECT_TRUE(form->controls().Option1[0]->isChecked()) << c.name;
        EXPECT_TRUE(form->controls().Check1->isChecked()) << c.name;
        EXPECT_EQ(form->controls().Command3[0]->pos(), QPoint(88, 328)) << c.name;
        EXPECT_TRUE(form->isVisible()) << c.name;
        EXPECT_EQ(form->eraseQuestion(), box) << c.name << ": still asking";
        EXPECT_FALSE(erased()) << c.name;
        // Answered, the window works again, with the focus where it was.
        click(box->button(QMessageBox::Cancel));
        click(form->controls().Option1[1]);
        EXPECT_TRUE(form->controls().Option1[1]->isChecked()) << c.name;
        form.reset();
    }
}

// A question that leaves the screen without an answer (minimised on its own) counts as
// cancelled, so the window behind it never waits for an answer nobody can give.
TEST_F(EraseQuestionTest, AMinimisedQuestionCountsAsCancelled) {
    QMessageBox* box = ask();
    ASSERT_NE(box, nullptr);
    box->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->eraseQuestion(), nullptr);
    EXPECT_FALSE(erased());
    script(1);
    click(form->controls().Command1);
    EXPECT_EQ(form->game().state(), GameFlow::State::Asking) << "the window takes clicks again";
    click(form->controls().Command2);
    ASSERT_NE(form->eraseQuestion(), nullptr) << "and asks again";
}

// A click on the window behind the open question, on a control or on the bare form, brings the
// question back to the front with the focus, so a child who clicked away still sees what waits.
TEST_F(EraseQuestionTest, AClickBehindTheQuestionBringsItBack) {
    const struct {
        const char* name;
        std::function<QPoint(const Form1&)> at;
    } cases[] = {
        {"on Start",
         [](const Form1& f) {
             return f.controls().Command1->mapTo(&f, f.controls().Command1->rect().center());
         }},
        {"on the bare form", [](const Form1&) { return QPoint(4, 4); }},
    };
    for (const auto& c : cases) {
        QMessageBox* box = ask();
        ASSERT_NE(box, nullptr) << c.name;
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] {
            return QGuiApplication::focusWindow() == form->windowHandle();
        })) << c.name;
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, c.at(*form));
        EXPECT_TRUE(QTest::qWaitFor([box] {
            return QGuiApplication::focusWindow() == box->windowHandle();
        })) << c.name
            << ": the question has the focus again";
        EXPECT_EQ(form->eraseQuestion(), box) << c.name << ": still asking";
        EXPECT_FALSE(erased()) << c.name;
        EXPECT_EQ(form->game().state(), GameFlow::State::Idle) << c.name;
        form.reset();
    }
}
