#include "app/DesktopChoice.h"
#include "app/RecordOpenError.h"
#include "app/SeededSource.h"
#include "app/ShortDate.h"
#include "app/SteadyClock.h"
#include "app/ToolkitTexts.h"
#include "form/Design.h"
#include "records/DataFolders.h"
#include "window/Form1.h"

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
// property under a locale of another character set (LANG unset or C). The toolkit sets the locale
// from the environment as it starts, before any thread, so the environment is given a UTF-8
// character type first; every other category, the date format among them, stays the user's.
void useUtf8Characters() {
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    if (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0) {
        return;
    }
    if (const char* all = std::getenv("LC_ALL"); all != nullptr && *all != '\0') {
        const std::string value = all;
        for (const char* category :
             {"LC_COLLATE", "LC_MESSAGES", "LC_MONETARY", "LC_NUMERIC", "LC_TIME", "LC_PAPER",
              "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"}) {
            setenv(category, value.c_str(), 1);
        }
        unsetenv("LC_ALL");
    }
    setenv("LC_CTYPE", "C.UTF-8", 1);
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
    useUtf8Characters();
    toolkitHandler = qInstallMessageHandler(desktopMissing);
    QApplication app(argc, argv);
    qInstallMessageHandler(toolkitHandler);
    // Names the menu entry, so that a desktop matches the window to its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.sujikko.Sujikko"));
    useJapaneseToolkitTexts();

    SteadyClock clock;
    Form1 form(clock, clockSeededSource(), todayShortDate);
    const std::string program = programFolder();
    std::string folder;
    std::error_code error = recordFolder(program, dataHome(std::getenv, userDatabaseHome), folder);
    if (!error) {
        error = form.load(folder, installedDataFolder(program));
    }
    if (error) {
        // Without a folder there is no path; the box says where the record would go.
        const std::string path = !folder.empty() ? form.recordPath()
                                 : error == RecordError::NoHomeFolder
                                     ? BestRecord::recordPath("~/.local/share/sujikko")
                                     : BestRecord::FileName;
        QMessageBox box(QMessageBox::Critical, QString::fromUtf8(layout::name),
                        recordOpenErrorText(QString::fromStdString(path), error));
        // The path may hold anything a folder name can; it is shown, never read as markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }
    form.show();
    return QApplication::exec();
}
