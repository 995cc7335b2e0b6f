#include "fakes/WindowFixture.h"
#include "window/Caption.h"
#include "window/Form1.h"
#include "window/Layout.h"
#include "window/ScreenFit.h"
#include "window/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A frame like most window managers draw: thin sides and a title bar.
const QMargins frame(8, 32, 8, 8);

QScreen* screenNamed(const char* name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name) {
            return screen;
        }
    }
    return nullptr;
}

class Scale : public Window {
protected:
    // Every control of the design where it is now, in the window's pixels.
    std::map<std::string, QRect> places() const {
        std::map<std::string, QRect> at;
        for (const layout::Control& c : layout::controls) {
            const auto* w = form->findChild<QWidget*>(c.name);
            at[c.name] = QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size());
        }
        return at;
    }
    // Each button and frame exactly at its designed place times the scale, every visible control
    // inside the window, every font at its designed size times the scale.
    void expectDrawnAt(double scale, const std::string& where) const {
        const QRect client = form->rect();
        for (const layout::Control& c : layout::controls) {
            const auto* w = form->findChild<QWidget*>(c.name);
            const QRect place(w->mapTo(form.get(), QPoint(0, 0)), w->size());
            if (c.kind == layout::Kind::Button || c.kind == layout::Kind::Frame) {
                EXPECT_EQ(w->geometry(), twips::rect(c.left, c.top, c.width, c.height, scale))
                    << where << ": " << c.name;
            }
            if (w->isVisible()) {
                EXPECT_TRUE(client.contains(place)) << where << ": " << c.name << " is cut";
            }
            const double points = c.kind == layout::Kind::Check ? layout::formPoints : c.points;
            EXPECT_NEAR(w->font().pointSizeF(), points * scale, 0.01) << where << ": " << c.name;
        }
    }
};

} // namespace

TEST(FitScale, IsOneWhereTheWindowFitsElseTheLargestThatFits) {
    const struct {
        const char* name;
        QSize available;
        QSize client;
        double scale;
    } cases[] = {
        {"a roomy screen", {1920, 1160}, {672, 568}, 1.0},
        {"exactly enough", {688, 608}, {672, 568}, 1.0},
        {"1024x600 with a 40-pixel panel", {1024, 560}, {672, 568}, 615.0 / 672},
        {"800x600 with the record panel open", {800, 600}, {925, 568}, 784.0 / 925},
        {"1920x1080 at 200 % with a panel", {960, 520}, {672, 568}, 567.0 / 672},
    };
    for (const auto& c : cases) {
        const double scale = ScreenFit::fitScale(c.available, frame, c.client);
        EXPECT_DOUBLE_EQ(scale, c.scale) << c.name;
        EXPECT_LE(std::lround(c.client.width() * scale) + 16, c.available.width()) << c.name;
        EXPECT_LE(std::lround(c.client.height() * scale) + 40, c.available.height()) << c.name;
    }
}

// On a screen too small for it the whole window is drawn at one smaller scale and still plays;
// the record panel and the move back to a roomy screen fit it again, back to its designed size.
TEST_F(Scale, SmallScreenDrawsTheWholeWindowSmallerAndItStillPlays) {
    open();
    const auto designed = places();
    const auto moveTo = [this](const char* name) {
        QScreen* target = screenNamed(name);
        form->move(target->availableGeometry().topLeft() + QPoint(8, 32));
        // Qt 6.4's offscreen platform tells the window it moved to another screen; 6.8's does
        // not, so there the test tells it, as a desktop's platform would.
        if (form->screen() != target) {
            form->windowHandle()->setScreen(target);
        }
        ASSERT_EQ(form->screen()->name(), name);
    };
    const auto fits = [this](const std::string& where) {
        const QMargins edge = form->windowHandle()->frameMargins();
        const QSize room = form->screen()->availableGeometry().size();
        EXPECT_LE(form->width() + edge.left() + edge.right(), room.width()) << where;
        EXPECT_LE(form->height() + edge.top() + edge.bottom(), room.height()) << where;
    };
    moveTo("small");
    EXPECT_LT(form->scale(), 1.0);
    fits("small screen");
    expectDrawnAt(form->scale(), "small screen");
    moveTo("roomy");
    EXPECT_EQ(form->scale(), 1.0);
    EXPECT_EQ(form->size(), QSize(672, 568));
    EXPECT_EQ(places(), designed);
    expectDrawnAt(1.0, "back on the roomy screen");

    moveTo("small");
    playGame(std::vector<int>(10, 1));
    EXPECT_EQ(form->controls().Label7->text(), QString::fromUtf8("１００てん　おめでとう！"));
    EXPECT_EQ(TempFolder::read(file()).size(), 12u);
    click(form->controls().Check1);
    fits("small screen, panel open");
    expectDrawnAt(form->scale(), "small screen, panel open");
}

TEST_F(Scale, RecordPanelOnAn800x600ScreenFits) {
    open();
    click(form->controls().Check1);
    form->fitTo(QSize(800, 600), frame);
    EXPECT_LE(form->width() + 16, 800);
    EXPECT_LE(form->height() + 40, 600);
    expectDrawnAt(form->scale(), "800x600");
    click(form->controls().Check1);
    EXPECT_EQ(form->width(), std::lround(672 * form->scale()));
}

// The record panel's edge lies beyond the narrow window: at a fractional screen scale no sliver
// of it shows down the right edge.
TEST_F(Scale, NoLineDownTheRightEdgeAtFractionalScreenScales) {
    open();
    for (const double ratio : {1.0, 1.25, 1.5, 2.0}) {
        QImage image(form->size() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        form->render(&image);
        for (int column = image.width() - 2; column < image.width(); ++column) {
            for (int y = 0; y < image.height(); y += 1) {
                const QColor c = image.pixelColor(column, y);
                ASSERT_NE(c, QColor(Qt::white)) << ratio << " at " << column << "," << y;
            }
        }
    }
}

// Opening the record panel fits the window again by itself, with no window manager to move it
// (no move reaches the window): on a screen that holds the narrow window as designed but not the
// panel.
TEST_F(Scale, OpeningTheRecordPanelFitsAgainWithoutAWindowManager) {
    struct NoMoves : QObject {
        bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Move; }
    } noMoves;
    open();
    QScreen* narrow = screenNamed("narrow");
    ASSERT_NE(narrow, nullptr);
    form->move(narrow->availableGeometry().topLeft());
    if (form->screen() != narrow) {
        form->windowHandle()->setScreen(narrow);
    }
    ASSERT_EQ(form->scale(), 1.0) << "the narrow window fits as designed";
    form->installEventFilter(&noMoves);
    click(form->controls().Check1);
    EXPECT_LT(form->scale(), 1.0);
    const QMargins edge = form->windowHandle()->frameMargins();
    EXPECT_LE(form->width() + edge.left() + edge.right(), 900);
    expectDrawnAt(form->scale(), "the record panel open");
    click(form->controls().Check1);
    EXPECT_EQ(form->scale(), 1.0);
    EXPECT_EQ(form->size(), QSize(672, 568));
}
