#pragma once

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <sys/resource.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string>

// Reports the time from the launcher's exec (SUJIKKO_EXEC_NS, CLOCK_MONOTONIC) to the moment the
// first whole frame of the watched window has reached the X server: the first expose is handled
// (every child widget painted and the frame sent), then a round trip to the server makes sure it
// has taken all of it. Also the peak resident memory by then; then, two seconds later, once
// whatever start-up left to the background has run, the peak resident memory again; then ends the
// program.
class FirstFrame : public QObject {
public:
    // Watches `widget`'s native window, which this creates.
    explicit FirstFrame(QWidget& widget) {
        widget.winId();
        widget.windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() != QEvent::Expose || reported_ || !window->isExposed()) {
            return false;
        }
        reported_ = true;
        window->removeEventFilter(this);
        // Handled here and now, so that the frame is complete when the clock is read.
        static_cast<QObject*>(window)->event(event);
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            xcb_connection_t* connection = x11->connection();
            std::free(
                xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const char* exec = std::getenv("SUJIKKO_EXEC_NS");
        const long long since =
            now.tv_sec * 1000000000LL + now.tv_nsec - (exec ? std::atoll(exec) : 0);
        rusage atFrame{};
        getrusage(RUSAGE_SELF, &atFrame);
        std::printf("first_frame_ms %.2f\nframe_rss_kib %ld\n", since / 1e6, atFrame.ru_maxrss);
        QTimer::singleShot(2000, [] {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("peak_rss_kib %ld\nlibraries %zu\nfonts %zu\n", usage.ru_maxrss,
                        filesMapped({".so"}), filesMapped({".ttf", ".otf", ".ttc"}));
            std::fflush(stdout);
            std::_Exit(0);
        });
        return true;
    }

private:
    // Files mapped into the process whose names have one of `marks` (".so" for the shared
    // libraries, the font files' endings), each once: a font loaded for nothing shows here.
    static std::size_t filesMapped(std::initializer_list<const char*> marks) {
        std::ifstream maps("/proc/self/maps");
        std::set<std::string> files;
        for (std::string line; std::getline(maps, line);) {
            const std::size_t path = line.find('/');
            if (path == std::string::npos) {
                continue;
            }
            for (const char* mark : marks) {
                if (line.find(mark, path) != std::string::npos) {
                    files.insert(line.substr(path));
                }
            }
        }
        return files.size();
    }

    bool reported_ = false;
};
