// The program's own start-up, ending when its first whole frame reaches the X server (see
// FirstFrame.h).

#include "FirstFrame.h"
#include "app/DataFolders.h"
#include "app/SeededSource.h"
#include "app/ShortDate.h"
#include "app/SteadyClock.h"
#include "window/Form1.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SteadyClock clock;
    Form1 form(clock, clockSeededSource(), todayShortDate);
    const std::string program = programFolder();
    std::string folder;
    if (recordFolder(program, dataHome(std::getenv, userDatabaseHome), folder) ||
        form.load(folder)) {
        return 1;
    }
    FirstFrame probe(form);
    form.show();
    return QApplication::exec();
}
