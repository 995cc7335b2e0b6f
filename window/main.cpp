#include "window/DesktopChoice.h"
#include "window/Form1.h"
#include "window/LocalServices.h"
#include "window/SteadyClock.h"

#include <QApplication>
#include <QMessageBox>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <string>

namespace {

// What to say when the toolkit cannot reach the desktop it was pointed at.
std::string unreachableDesktop;

QtMessageHandler toolkitHandler = nullptr;

// A display that is named but cannot be reached makes the toolkit abort with advice meant for
// developers; a player is told instead what the program needs.
void desktopMissing(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", unreachableDesktop.c_str());
        std::_Exit(1);
    }
    toolkitHandler(type, context, message);
}

// The toolkit gives Xlib window titles in UTF-8, which Xlib stores garbled in the old-style title
// property under a locale of another character set (LANG unset or C).
void useUtf8Characters() {
    const char* codeset = nl_langinfo(CODESET);
    if (std::strcmp(codeset, "UTF-8") != 0 && std::strcmp(codeset, "utf8") != 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

} // namespace

int main(int argc, char** argv) {
    const DesktopChoice desktop = chooseDesktop(std::getenv, platformPluginInstalled);
    if (!desktop.problem.empty()) {
        std::fprintf(stderr, "%s\n", desktop.problem.c_str());
        return 1;
    }
    if (!desktop.platform.empty()) {
        setenv("QT_QPA_PLATFORM", desktop.platform.c_str(), 1);
    }
    unreachableDesktop = desktop.unreachable;
    toolkitHandler = qInstallMessageHandler(desktopMissing);
    QApplication app(argc, argv);
    qInstallMessageHandler(toolkitHandler);
    // Names the menu entry, so that a desktop matches the window to its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.sujikko.Sujikko"));
    useUtf8Characters();
    useJapaneseToolkitTexts();

    SteadyClock clock;
    Form1 form(clock, clockSeededSource(), todayShortDate);
    if (const std::error_code error = form.load(recordFolder(), installedDataFolder())) {
        QMessageBox box(QMessageBox::Critical, QString::fromUtf8("すうじっこ"),
                        recordOpenErrorText(QString::fromStdString(form.recordPath()), error));
        // The path may hold anything a folder name can; it is shown, never read as markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }
    form.show();
    return QApplication::exec();
}
