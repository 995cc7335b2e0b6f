// The game's waits with real timers over whole games: how late the question deadline fires after
// ten seconds, how long the one-second pause lasts, the period of the clock refresh, and how soon
// a press is judged and its mark painted. Prints one line of figures per measure, in ms.
// Usage: wait_timing GAMES

#include "app/SteadyClock.h"
#include "window/ColourButton.h"
#include "window/Form1.h"

#include <QApplication>
#include <QEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double nowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void report(const char* name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty()) {
        std::printf("%-26s none\n", name);
        return;
    }
    std::printf("%-26s n=%-5zu min=%8.3f median=%8.3f max=%8.3f\n", name, values.size(),
                values.front(), values[values.size() / 2], values.back());
}

// Watches the game's timers and the window's paints, handling each event itself so that it sees
// the game's state before and after.
class Watcher : public QObject {
public:
    explicit Watcher(Form1& form) : form_(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &form_.wakeTimer() && event->type() == QEvent::Timer) {
            const double t = nowMs();
            const GameFlow::State before = form_.game().state();
            watched->event(event);
            const GameFlow::State after = form_.game().state();
            if (before == GameFlow::State::Asking && after == GameFlow::State::Showing) {
                deadlineLate.push_back(t - questionStart - 10000.0);
                pauseStart = t;
            } else if (before == GameFlow::State::Asking) {
                ++earlyWakes;
            } else if (before == GameFlow::State::Showing && after != GameFlow::State::Showing) {
                pause.push_back(t - pauseStart);
                if (after == GameFlow::State::Asking) {
                    questionStarted(t);
                }
            }
            return true;
        }
        if (watched == &form_.clockTimer() && event->type() == QEvent::Timer) {
            const double t = nowMs();
            if (lastTick > 0) {
                tickPeriod.push_back(t - lastTick);
            }
            lastTick = t;
            return false;
        }
        if (watched == &form_ && event->type() == QEvent::Paint && pressedAt > 0) {
            watched->event(event);
            pressToPaint.push_back(nowMs() - pressedAt);
            pressedAt = 0;
            return true;
        }
        return false;
    }

    void questionStarted(double t) {
        questionStart = t;
        auto* rng = QRandomGenerator::global();
        if (rng->bounded(2) == 0) {
            return; // this one times out
        }
        QTimer::singleShot(300 + rng->bounded(2700), &form_, [this] {
            if (form_.game().state() != GameFlow::State::Asking) {
                return;
            }
            const double at = nowMs();
            pressedAt = at;
            QTest::mouseClick(form_.controls().Command3[QRandomGenerator::global()->bounded(2)],
                              Qt::LeftButton);
            pauseStart = at;
        });
    }

    std::vector<double> deadlineLate, pause, tickPeriod, pressToPaint;
    int earlyWakes = 0;
    double lastTick = 0;

private:
    Form1& form_;
    double questionStart = 0;
    double pauseStart = 0;
    double pressedAt = 0;
};

} // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 2;
    QApplication app(argc, argv);
    QTemporaryDir folder;
    SteadyClock clock;
    Form1 form(clock, seededUniformSource(QRandomGenerator::global()->generate64()),
               [] { return std::string("2026/12/22"); });
    if (form.load(folder.path().toStdString())) {
        return 1;
    }
    Watcher watcher(form);
    // On the application, which sees every event before the object it goes to.
    qApp->installEventFilter(&watcher);
    form.show();

    int played = 0;
    QTimer next;
    next.setSingleShot(true);
    QObject::connect(&next, &QTimer::timeout, [&] {
        if (played == games) {
            QCoreApplication::quit();
            return;
        }
        ++played;
        watcher.lastTick = 0;
        watcher.questionStarted(nowMs());
        QTest::mouseClick(form.controls().Command1, Qt::LeftButton);
    });
    // Starts the next game shortly after one ends.
    QTimer poll;
    poll.setInterval(500);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (form.game().state() == GameFlow::State::Idle && !next.isActive()) {
            next.start(200);
        }
    });
    poll.start();
    QApplication::exec();

    report("deadline lateness", watcher.deadlineLate);
    report("pause length", watcher.pause);
    report("clock refresh period", watcher.tickPeriod);
    report("press to painted mark", watcher.pressToPaint);
    std::printf("%-26s %d\n", "early deadline wakes", watcher.earlyWakes);
    return 0;
}
