// The program's own start-up, ending when its first whole frame reaches the X server (see
// FirstFrame.h).

#include "FirstFrame.h"
#include "window/Form1.h"
#include "window/LocalServices.h"
#include "window/SteadyClock.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SteadyClock clock;
    Form1 form(clock, clockSeededSource(), todayShortDate);
    if (form.load(recordFolder())) {
        return 1;
    }
    FirstFrame probe(form);
    form.show();
    return QApplication::exec();
}
