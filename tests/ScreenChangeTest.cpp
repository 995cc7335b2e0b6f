#include "fakes/WindowFixture.h"
#include "window/Form1.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

QScreen* screenNamed(const std::string& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name().toStdString() == name) {
            return screen;
        }
    }
    return nullptr;
}

class Resizes : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            ++count;
        }
        return false;
    }
    int count = 0;
};

class ScreenChange : public Window {
protected:
    // What the event loop has to do after a move, done; a window that refits itself without end
    // is still resizing after it.
    static void settle() {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
        }
    }
};

} // namespace

// Moved to any place across the edge between a big screen and a small one beside it, coming from
// either side and with the record panel closed or open, the window takes one size at once and
// keeps it (nothing is left to do once the move has been handled), and with its frame it fits the
// screen its centre is on: no refit is caused by its own refit.
TEST_F(ScreenChange, AcrossTheEdgeOfTwoScreensTheWindowTakesOneSizeThatFits) {
    open();
    // The last pair has the small screen at the left: the one beside it holds the narrow window
    // as designed.
    const struct {
        const char* big;
        const char* small;
    } pairs[] = {
        {"roomy", "small"}, {"big1280", "small640"}, {"big1920", "small1024"}, {"narrow", "small"}};
    // From the edge: where the designed window's centre is on the small screen and a smaller
    // one's on the big screen, and on either side of that.
    const int offsets[] = {-600, -480, -400, -340, -300, -272, -240, -200, -100, 0, 20};
    Resizes resizes;
    form->installEventFilter(&resizes);
    for (const bool panel : {false, true}) {
        if (form->controls().Check1->isChecked() != panel) {
            click(form->controls().Check1);
        }
        for (const auto& pair : pairs) {
            QScreen* big = screenNamed(pair.big);
            QScreen* small = screenNamed(pair.small);
            ASSERT_NE(big, nullptr);
            ASSERT_NE(small, nullptr);
            const bool bigLeft = big->geometry().left() < small->geometry().left();
            const int edge = bigLeft ? small->geometry().left() : big->geometry().left();
            const int top = small->geometry().top() + 20;
            for (QScreen* from : {big, small}) {
                for (const int offset : offsets) {
                    const std::string where = std::string(pair.big) + " beside " + pair.small +
                                              (panel ? ", panel open" : "") + ", from " +
                                              from->name().toStdString() + ", dropped at " +
                                              std::to_string(offset);
                    form->move(from->geometry().topLeft() + QPoint(40, 20));
                    settle();
                    form->move(edge + offset, top);
                    settle();
                    const double scale = form->scale();
                    EXPECT_EQ(form->size(),
                              QSize(static_cast<int>(std::lround((panel ? 925 : 672) * scale)),
                                    static_cast<int>(std::lround(568 * scale))))
                        << where;
                    resizes.count = 0;
                    settle();
                    EXPECT_EQ(resizes.count, 0) << where;
                    EXPECT_EQ(form->scale(), scale) << where;
                    const QRect outer = form->frameGeometry();
                    QScreen* under = QGuiApplication::screenAt(outer.center());
                    ASSERT_NE(under, nullptr) << where;
                    EXPECT_LE(outer.width(), under->availableGeometry().width()) << where;
                    EXPECT_LE(outer.height(), under->availableGeometry().height()) << where;
                }
            }
        }
    }
}
