// The reference for the idle benchmark: what an unanswered game cannot do without. A window with
// one button whose caption the same precise 200 ms timer refreshes with the elapsed time, and the
// game's own schedule of single-shot waits (ten questions of ten seconds, each with its
// one-second pause); no audio.

#include "quiz/ClockText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QPushButton clock(QStringLiteral("0:00"));
    clock.setFixedSize(672, 568);
    // Beside the game's window, which is clicked while this one runs.
    clock.move(700, 0);
    clock.show();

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
