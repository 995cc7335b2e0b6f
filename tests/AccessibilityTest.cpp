#include "fakes/RecordBytes.h"
#include "fakes/WindowFixture.h"
#include "window/Announcement.h"
#include "window/Caption.h"
#include "window/Form1.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QRadioButton>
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
        const auto& c = form->controls();
        for (Announcement* a : {c.circleMark, c.crossMark, c.scoreNotice, c.questionNotice,
                                c.panelNotice, c.hintNotice}) {
            a->installEventFilter(&watcher);
        }
    }
    int timesShown(QObject* object) const {
        return static_cast<int>(std::count(watcher.shown.begin(), watcher.shown.end(), object));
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

// Each question is heard as it shows, once, both numbers left first; a range chosen while it
// waits is heard with the samples it puts on the buttons; nothing is heard in the pause.
TEST_F(Accessible, EveryQuestionIsAnnouncedOnceLeftFirst) {
    open();
    const auto& c = form->controls();
    const QString threeAndSeven = QString::fromUtf8("ひだり　３、みぎ　７");
    EXPECT_EQ(accessible(c.questionNotice)->role(), QAccessible::Notification);
    EXPECT_TRUE(inTree(c.questionNotice));
    EXPECT_EQ(accessible(c.Command3[0])->text(QAccessible::Description).toStdString(),
              "ひだりの　かず");
    EXPECT_EQ(accessible(c.Command3[1])->text(QAccessible::Description).toStdString(),
              "みぎの　かず");
    click(c.Option1[1]);
    EXPECT_EQ(timesShown(c.questionNotice), 0) << "samples outside a game are not announced";
    click(c.Option1[0]);
    script(4);
    click(c.Command1);
    for (int question = 1; question <= 3; ++question) {
        EXPECT_EQ(timesShown(c.questionNotice), 1) << question;
        EXPECT_FALSE(accessible(c.questionNotice)->state().invisible) << question;
        EXPECT_EQ(accessible(c.questionNotice)->text(QAccessible::Name), threeAndSeven) << question;
        watcher.shown.clear();
        if (question == 2) {
            click(c.Option1[3]);
            EXPECT_EQ(timesShown(c.questionNotice), 1);
            EXPECT_EQ(nameOf(c.questionNotice), "ひだり　４６００、みぎ　４２９８");
            click(c.Option1[0]);
            watcher.shown.clear();
        }
        click(c.Command3[1]);
        EXPECT_TRUE(accessible(c.questionNotice)->state().invisible) << "judged " << question;
        EXPECT_EQ(timesShown(c.questionNotice), 0) << "judged " << question;
        wake();
    }
}

// The record panel is heard as it opens: the best time and its date; its times stay readable as
// text while it is open. A new best is heard with the score. Hint says where the numbers stand.
TEST_F(Accessible, RecordPanelNewBestAndHintAreHeard) {
    Window::open(recordbytes::record("2026/11/03", 95), true);
    for (Announcement* a : {form->controls().scoreNotice, form->controls().panelNotice,
                            form->controls().hintNotice}) {
        a->installEventFilter(&watcher);
    }
    const auto& c = form->controls();
    click(c.Check1);
    EXPECT_EQ(timesShown(c.panelNotice), 1);
    EXPECT_EQ(nameOf(c.panelNotice), "さいこう　きろく　1:35　2026/11/03");
    for (QWidget* text : {static_cast<QWidget*>(c.jikan), static_cast<QWidget*>(c.namae),
                          static_cast<QWidget*>(c.jikan1[0])}) {
        EXPECT_EQ(accessible(text)->role(), QAccessible::StaticText);
        EXPECT_FALSE(accessible(text)->state().invisible);
    }
    EXPECT_EQ(nameOf(c.jikan1[4]), "3:00");
    click(c.Check1);
    EXPECT_TRUE(accessible(c.panelNotice)->state().invisible);

    playGame(std::vector<int>(10, 1));
    EXPECT_EQ(nameOf(c.scoreNotice),
              "１００てん　おめでとう！　あたらしい　さいこう　きろく　0:30");
    EXPECT_FALSE(accessible(c.scoreNotice)->state().invisible);
    playGame(std::vector<int>(10, 1));
    EXPECT_EQ(nameOf(c.scoreNotice), "１００てん　おめでとう！") << "no new best the second time";

    for (const char* where : {"ヒント　ひだりの　かずが　うえ", "ヒント　ひだりと　みぎ"}) {
        watcher.shown.clear();
        click(c.Command6);
        EXPECT_EQ(timesShown(c.hintNotice), 1) << where;
        EXPECT_EQ(nameOf(c.hintNotice), where);
    }
}

// Every action an assistive tool offers does what the same click does.
TEST_F(Accessible, EveryActionDoesWhatTheClickDoes) {
    open();
    const auto& c = form->controls();
    const auto act = [](QWidget* control, const QString& action) {
        QAccessibleActionInterface* actions = accessible(control)->actionInterface();
        ASSERT_NE(actions, nullptr) << control->objectName().toStdString();
        ASSERT_TRUE(actions->actionNames().contains(action)) << control->objectName().toStdString();
        QSignalSpy clicked(static_cast<QAbstractButton*>(control), &QAbstractButton::clicked);
        actions->doAction(action);
        // A press through the tools goes down at once and clicks a moment later; a toggle acts
        // at once.
        if (action == QAccessibleActionInterface::pressAction()) {
            EXPECT_TRUE(clicked.count() > 0 || clicked.wait(2000));
        }
    };
    const QString toggle = QAccessibleActionInterface::toggleAction();
    const QString press = QAccessibleActionInterface::pressAction();
    act(c.Check1, toggle);
    EXPECT_EQ(form->width(), 925) << "Toggle on the record box opens the panel";
    act(c.Check1, toggle);
    EXPECT_EQ(form->width(), 672) << "and closes it";
    act(c.Option1[2], toggle);
    EXPECT_TRUE(c.Option1[2]->isChecked());
    EXPECT_EQ(c.Command3[0]->text(), QString::fromUtf8("２３５"));
    act(c.Option1[0], toggle);
    act(c.Command6, press);
    EXPECT_EQ(c.Command3[0]->y(), 220) << "Press on Hint";
    act(c.Command6, press);
    EXPECT_EQ(c.Command3[0]->y(), 328);
    script(1);
    act(c.Command1, press);
    EXPECT_EQ(form->game().state(), GameFlow::State::Asking) << "Press on Start";
    act(c.Command3[1], press);
    EXPECT_TRUE(form->circleShown()) << "Press on the larger number";
}
