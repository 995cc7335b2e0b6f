#include "kiroku/HistoryFolder.h"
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

    std::string folder;
    if (const std::error_code error =
            historyFolder(programFolder(), dataHome(std::getenv, userDatabaseHome), folder)) {
        QMessageBox box(QMessageBox::Critical, KirokuWindow::tr("Sujikko: for parents"),
                        startProblemText(error));
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }
    // Read at every refresh, so that the view goes on past midnight.
    KirokuWindow window(
        folder, [] { return static_cast<int>(QDate(1970, 1, 1).daysTo(QDate::currentDate())); });
    window.show();
    return QApplication::exec();
}
