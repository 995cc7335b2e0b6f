#include "kiroku/KirokuTexts.h"
#include "kiroku/KirokuWindow.h"
#include "records/DataFolders.h"

#include <QApplication>
#include <QDate>
#include <QMessageBox>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The view belongs to the game's menu entry, so the desktop shows the game's icon for it.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.sujikko.Sujikko"));
    useKirokuTexts(QLocale());

    // The same folder the game keeps its record in; only looked at, never made.
    std::string folder;
    if (recordFolder(programFolder(), dataHome(std::getenv, userDatabaseHome), folder, false)) {
        QMessageBox box(QMessageBox::Critical, KirokuWindow::tr("Sujikko: for parents"),
                        KirokuWindow::tr("There is no home folder to find the history in."));
        box.exec();
        return 1;
    }
    const HistoryRead history = readHistory(folder);
    const HistoryHealth health = historyHealth(folder);
    const int today = static_cast<int>(QDate(1970, 1, 1).daysTo(QDate::currentDate()));
    KirokuWindow window(history, health, today,
                        QString::fromStdString(GameHistory::pathIn(folder, GameHistory::FileName)));
    window.show();
    return QApplication::exec();
}
