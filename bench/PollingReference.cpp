// The reference for the idle benchmark: one unanswered game waited out the way a polling event
// loop does, handling events in a loop until each deadline, with the same 200 ms clock refresh.

#include "quiz/ClockText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel clock(QStringLiteral("0:00"));
    clock.setFixedSize(672, 568);
    // Beside the game's window, which is clicked while this one runs.
    clock.move(700, 0);
    clock.show();
    QElapsedTimer game;
    QTimer refresh;
    refresh.setTimerType(Qt::PreciseTimer);
    QObject::connect(&refresh, &QTimer::timeout, [&] {
        clock.setText(QString::fromStdString(
            clockText(roundSeconds(static_cast<float>(game.elapsed()) / 1000.0f))));
    });
    QTimer::singleShot(0, [&] {
        game.start();
        refresh.start(200);
        for (int question = 0; question < 10; ++question) {
            QElapsedTimer wait;
            wait.start();
            while (wait.elapsed() <= 10000) {
                QCoreApplication::processEvents();
            }
            wait.start();
            while (wait.elapsed() < 1000) {
                QCoreApplication::processEvents();
            }
        }
        refresh.stop();
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
