#pragma once

#include "fakes/FakeClock.h"
#include "fakes/ScriptedSource.h"
#include "window/ColourButton.h"
#include "window/Form1.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <string>
#include <vector>

// Plays the real window the way a child would, with the fake clock standing in for time.
namespace drive {

inline void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Fires `timer` as the event loop does when it is due: a single-shot timer stops, and either
// signals its timeout. A timer that is not running has nothing to fire.
inline void fire(const QTimer& timer) {
    QTimerEvent due(timer.timerId());
    QCoreApplication::sendEvent(const_cast<QTimer*>(&timer), &due);
}

// Moves the clock to the moment the game asked to be woken, and wakes it. False when the game
// asked for nothing.
inline bool wake(Form1& form, FakeClock& clock) {
    if (!form.wakeTimer().isActive()) {
        return false;
    }
    clock.setMs(clock.ms() + form.wakeTimer().interval());
    fire(form.wakeTimer());
    return true;
}

// Questions of 3 against 7 in the 0-to-20 range: the right button is the larger.
inline void script(ScriptedSource& source, int questions) {
    for (int i = 0; i < questions; ++i) {
        source.push({pick(3, 21), pick(7, 21)});
    }
}

// Plays ten scripted questions, each answered after two seconds: 1 right, 0 wrong, -1 none.
inline void playGame(Form1& form, FakeClock& clock, ScriptedSource& source,
                     const std::vector<int>& presses) {
    script(source, static_cast<int>(presses.size()));
    click(form.controls().Command1);
    for (const int press : presses) {
        if (press < 0) {
            wake(form, clock);
        } else {
            clock.setMs(clock.ms() + 2000);
            click(form.controls().Command3[press]);
        }
        wake(form, clock);
    }
}

} // namespace drive
