// The program's own start-up, ending at the first paint of its window (see FirstPaint.h).

#include "FirstPaint.h"
#include "Form1.h"
#include "SteadyClock.h"

#include <QApplication>
#include <QDate>
#include <QLocale>

#include <chrono>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SteadyClock clock;
    const auto seed =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Form1 form(clock, seededUniformSource(seed), [] {
        return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
    });
    if (form.load(QCoreApplication::applicationDirPath().toStdString())) {
        return 1;
    }
    FirstPaint probe;
    form.installEventFilter(&probe);
    form.show();
    return QApplication::exec();
}
