// The reference for the idle benchmark: what an unanswered game cannot do without. A window of
// the game's size and colour holding one button of the game clock's own size, place, colour and
// font, whose caption the same precise 200 ms timer refreshes with the elapsed time, and the
// game's own schedule of single-shot waits (ten questions of ten seconds, each with its
// one-second pause); no audio.

#include "quiz/ClockText.h"
#include "window/ColourButton.h"
#include "window/Layout.h"
#include "window/Twips.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(layout::narrowWidth, layout::clientHeight);
    QPalette green = window.palette();
    green.setColor(QPalette::Window, QColor(layout::green));
    window.setPalette(green);
    window.setAutoFillBackground(true);
    const layout::Control& design = *std::find_if(
        layout::controls.begin(), layout::controls.end(),
        [](const layout::Control& c) { return std::strcmp(c.name, "Command4") == 0; });
    ColourButton clock(QStringLiteral("0:00"), QColor(design.background), &window);
    clock.setGeometry(twips::rect(design.left, design.top, design.width, design.height));
    clock.setFont(layout::font(design.face, design.points, design.bold));
    clock.setPressable(false);
    // Beside the game's window, which is clicked while this one runs.
    window.move(700, 0);
    window.show();

    QElapsedTimer game;
    QTimer refresh;
    refresh.setTimerType(Qt::PreciseTimer);
    refresh.setInterval(200);
    QObject::connect(&refresh, &QTimer::timeout, [&] {
        clock.setText(QString::fromStdString(
            clockText(roundSeconds(static_cast<float>(game.elapsed()) / 1000.0f))));
    });

    QTimer wait;
    wait.setTimerType(Qt::PreciseTimer);
    wait.setSingleShot(true);
    int step = 0;
    QObject::connect(&wait, &QTimer::timeout, [&] {
        ++step;
        if (step == 20) {
            refresh.stop();
            QCoreApplication::quit();
            return;
        }
        // Even steps are questions (ten seconds and a millisecond), odd ones the pauses.
        wait.start(step % 2 == 0 ? 10001 : 1000);
    });
    QTimer::singleShot(0, [&] {
        game.start();
        refresh.start();
        wait.start(10001);
    });
    return QApplication::exec();
}
