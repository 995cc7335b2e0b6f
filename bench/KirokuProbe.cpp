// The parent's view opening on the history in FOLDER, ending when its first whole frame reaches
// the X server (see FirstFrame.h). Usage: kiroku_probe FOLDER

#include "FirstFrame.h"
#include "kiroku/KirokuTexts.h"
#include "kiroku/KirokuWindow.h"

#include <QApplication>
#include <QDate>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        return 2;
    }
    useKirokuTexts(QLocale());
    const int today = static_cast<int>(QDate(1970, 1, 1).daysTo(QDate::currentDate()));
    KirokuWindow window(argv[1], [today] { return today; });
    FirstFrame probe(window);
    window.show();
    return QApplication::exec();
}
