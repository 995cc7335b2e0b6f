#include "fakes/WindowFixture.h"
#include "window/Announcement.h"
#include "window/Caption.h"
#include "window/Form1.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

std::string nameOf(QObject* object) {
    return accessible(object)->text(QAccessible::Name).toStdString();
}

// Each showing of the announcements: the toolkit sends it to the desktop's accessibility bus as
// ObjectShow, which it does only where that bus is active, as it is not on this test's platform.
class ShowWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            shown.push_back(watched);
        }
        return false;
    }
    std::vector<QObject*> shown;
};

class Accessible : public Window {
protected:
    void open() {
        Window::open();
        for (Announcement* a : {form->controls().circleMark, form->controls().crossMark,
                                form->controls().scoreNotice}) {
            a->installEventFilter(&watcher);
        }
    }
    bool shownSince(QObject* object) const {
        return std::find(watcher.shown.begin(), watcher.shown.end(), object) != watcher.shown.end();
    }
    ShowWatcher watcher;
    // The window's accessible children, as a screen reader walks the tree.
    std::vector<QObject*> tree() const {
        std::vector<QObject*> children;
        QAccessibleInterface* window = accessible(form.get());
        for (int i = 0; i < window->childCount(); ++i) {
            children.push_back(window->child(i)->object());
        }
        return children;
    }
    bool inTree(QObject* object) const {
        const auto children = tree();
        return std::find(children.begin(), children.end(), object) != children.end();
    }
};

} // namespace

// After every answer a screen reader can tell right from wrong: the circle and the cross are
// notifications named まる and ばつ in the window's tree, visible exactly while they are drawn,
// and their showing is sent as an event.
TEST_F(Accessible, MarksAreAnnouncedExactlyWhileTheyAreShown) {
    open();
    for (Announcement* mark : {form->controls().circleMark, form->controls().crossMark}) {
        EXPECT_EQ(accessible(mark)->role(), QAccessible::Notification);
        EXPECT_TRUE(inTree(mark));
    }
    EXPECT_EQ(nameOf(form->controls().circleMark), "まる");
    EXPECT_EQ(nameOf(form->controls().crossMark), "ばつ");
    const struct {
        const char* name;
        int press;
    } answers[] = {{"right", 1}, {"wrong", 0}, {"none", -1}, {"right again", 1}};
    script(5);
    click(form->controls().Command1);
    for (const auto& a : answers) {
        EXPECT_TRUE(accessible(form->controls().circleMark)->state().invisible) << a.name;
        EXPECT_TRUE(accessible(form->controls().crossMark)->state().invisible) << a.name;
        watcher.shown.clear();
        if (a.press < 0) {
            wake();
        } else {
            click(form->controls().Command3[a.press]);
        }
        const bool right = a.press == 1;
        EXPECT_EQ(form->circleShown(), right) << a.name;
        EXPECT_EQ(accessible(form->controls().circleMark)->state().invisible, !right) << a.name;
        EXPECT_EQ(accessible(form->controls().crossMark)->state().invisible, right) << a.name;
        EXPECT_EQ(shownSince(form->controls().circleMark), right) << a.name;
        EXPECT_EQ(shownSince(form->controls().crossMark), !right) << a.name;
        wake();
    }
}

TEST_F(Accessible, TheScoreIsAnnouncedAtTheEnd) {
    open();
    watcher.shown.clear();
    playGame({1, 1, 1, 1, 1, 1, 1, 1, 0, 1});
    EXPECT_EQ(accessible(form->controls().scoreNotice)->role(), QAccessible::Notification);
    EXPECT_EQ(nameOf(form->controls().scoreNotice), "ざんねん  90てん がんばろう！");
    EXPECT_FALSE(accessible(form->controls().scoreNotice)->state().invisible);
    EXPECT_TRUE(shownSince(form->controls().scoreNotice));
    EXPECT_TRUE(inTree(form->controls().scoreNotice));
}

TEST_F(Accessible, NumbersAreButtonsAndTheClockIsText) {
    open();
    QAccessibleInterface* left = accessible(form->controls().Command3[0]);
    EXPECT_EQ(left->role(), QAccessible::Button);
    EXPECT_EQ(nameOf(form->controls().Command3[0]), "１２");
    EXPECT_EQ(nameOf(form->controls().Command3[1]), "　９");
    EXPECT_FALSE(left->actionInterface()->actionNames().isEmpty());
    QAccessibleInterface* clock = accessible(form->controls().Command4);
    EXPECT_EQ(clock->role(), QAccessible::StaticText);
    EXPECT_EQ(nameOf(form->controls().Command4), "0:00");
    EXPECT_TRUE(clock->actionInterface() == nullptr ||
                clock->actionInterface()->actionNames().isEmpty())
        << "the clock offers no press";
    EXPECT_FALSE(clock->state().focusable);
}

// While the record panel is closed its controls are hidden from assistive tools, and Erase
// cannot be pressed through them.
TEST_F(Accessible, TheClosedRecordPanelIsHidden) {
    open();
    std::vector<QWidget*> panel{form->controls().Command2, form->controls().Label2,
                                form->controls().Label3, form->controls().jikan,
                                form->controls().namae};
    panel.insert(panel.end(), form->controls().jikan1.begin(), form->controls().jikan1.end());
    panel.insert(panel.end(), form->controls().jyun1.begin(), form->controls().jyun1.end());
    for (const bool open : {false, true, false}) {
        if (form->controls().Check1->isChecked() != open) {
            click(form->controls().Check1);
        }
        for (QWidget* control : panel) {
            EXPECT_EQ(accessible(control)->state().invisible, !open)
                << control->objectName().toStdString() << (open ? " open" : " closed");
        }
    }
    QAccessibleActionInterface* erase = accessible(form->controls().Command2)->actionInterface();
    ASSERT_NE(erase, nullptr);
    // A press through the tools goes down at once and clicks a moment later.
    QSignalSpy pressed(form->controls().Command2, &QAbstractButton::pressed);
    erase->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed.count(), 0) << "Erase pressed while its panel was closed";
    EXPECT_FALSE(form->controls().Command2->isDown());
}
