#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

// Reports the time from the launcher's exec (SUJIKKO_EXEC_NS, CLOCK_MONOTONIC) to the end of the
// first paint of the watched widget and the peak resident memory by then; then, two seconds
// later, once whatever start-up left to the background has run, the peak resident memory again;
// then ends the program.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || reported_) {
            return false;
        }
        reported_ = true;
        watched->removeEventFilter(this);
        watched->event(event);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const char* exec = std::getenv("SUJIKKO_EXEC_NS");
        const long long since =
            now.tv_sec * 1000000000LL + now.tv_nsec - (exec ? std::atoll(exec) : 0);
        rusage atPaint{};
        getrusage(RUSAGE_SELF, &atPaint);
        std::printf("first_paint_ms %.2f\npaint_rss_kib %ld\n", since / 1e6, atPaint.ru_maxrss);
        QTimer::singleShot(2000, [] {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("peak_rss_kib %ld\n", usage.ru_maxrss);
            std::fflush(stdout);
            std::_Exit(0);
        });
        return true;
    }

private:
    bool reported_ = false;
};
