// The program's own start-up, ending at the first paint of its window (see FirstPaint.h).

#include "FirstPaint.h"
#include "window/Form1.h"
#include "window/LocalServices.h"
#include "window/SteadyClock.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SteadyClock clock;
    Form1 form(clock, clockSeededSource(), todayShortDate);
    if (form.load(QCoreApplication::applicationDirPath().toStdString())) {
        return 1;
    }
    FirstPaint probe;
    form.installEventFilter(&probe);
    form.show();
    return QApplication::exec();
}
