/*
 * Turns range modes, numbers and error codes into the words a parent reads, and loads the
 * translations those words pass through. Each text is looked up when its function is called, so
 * useKirokuTexts has to run first for the result to be in the desktop's language. The problem
 * texts test for the errors they know one by one and end in a fallback for the rest. Some come
 * back as fragments and others as full sentences, because the window sets them into sentences of
 * its own.
 */
#include "kiroku/KirokuTexts.h"

#include "records/RecordFile.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cerrno>

namespace {

// Both codes count as one case, since the advice to the parent is the same. Comparing with
// std::errc matches by meaning, so it also holds for codes of the system category.
bool refused(const std::error_code& error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

} // namespace

bool useKirokuTexts(const QLocale& locale) {
    // Static because the application keeps only a pointer to an installed translator and does not
    // own it: both must outlive this call.
    static QTranslator own;
    static QTranslator toolkit;
    // Taken out before loading, so that a second call with another locale starts afresh. If the
    // load below then fails, neither is installed and the English texts show.
    QCoreApplication::removeTranslator(&own);
    QCoreApplication::removeTranslator(&toolkit);
    // The texts are written in English; a language without a translation keeps them.
    if (!own.load(locale, QStringLiteral("kiroku"), QStringLiteral("_"),
                  QStringLiteral(":/i18n"))) {
        return false;
    }
    QCoreApplication::installTranslator(&own);
    // The dialogs' buttons in the same language, where the toolkit's translations are there.
    if (toolkit.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A missing toolkit translation leaves its buttons in English but does not change the
        // result, which speaks for the view's own texts.
        QCoreApplication::installTranslator(&toolkit);
    }
    return true;
}

QString rangeText(std::optional<RangeMode> range) {
    if (!range) {
        return QCoreApplication::translate("Kiroku", "changed on the way");
    }
    // Without a default the compiler can warn when a range is added and has no text here. The
    // empty string at the end is for a value outside the enumeration.
    switch (*range) {
    case RangeMode::UpTo20:
        return QCoreApplication::translate("Kiroku", "up to 20");
    case RangeMode::UpTo100:
        return QCoreApplication::translate("Kiroku", "up to 100");
    case RangeMode::ThreeDigits:
        return QCoreApplication::translate("Kiroku", "3 digits");
    case RangeMode::FourDigits:
        return QCoreApplication::translate("Kiroku", "4 digits");
    }
    return {};
}

QString secondsText(double seconds) {
    // Looked up under "KirokuWindow", not "Kiroku" as the neighbours are; the translation is found
    // only under that context. 12.34 reads "12.3 s" in English.
    return QCoreApplication::translate("KirokuWindow", "%1 s")
        .arg(QLocale().toString(seconds, 'f', 1));
}

QString shareText(double share) {
    // `share` runs from 0 to 1: 0.456 reads "46 %".
    return QLocale().toString(share * 100, 'f', 0) + QStringLiteral(" %");
}

QString readProblemText(const std::error_code& error) {
    // Returns a fragment without a full stop, as noteText puts it in the middle of a sentence.
    if (error == RecordError::Link) {
        return QCoreApplication::translate("Kiroku",
                                           "a link stands where the history file should be");
    }
    if (error == RecordError::NotRegularFile) {
        return QCoreApplication::translate(
            "Kiroku", "something other than a file stands where the history file should be");
    }
    if (refused(error)) {
        return QCoreApplication::translate("Kiroku", "this account may not read it");
    }
    return QString::fromStdString(error.message());
}

QString writeProblemText(const HistoryHealth& health) {
    const QString what = QString::fromStdString(health.blocked);
    // `what` names the blocked file or folder and goes into each text, so that the parent knows
    // where to act.
    const std::error_code& error = health.cannotWrite;
    if (error == RecordError::Link) {
        return QCoreApplication::translate(
                   "Kiroku",
                   "a link stands where the history file should be (%1). Remove the link: "
                   "the game then starts a new history file there.")
            .arg(what);
    }
    if (error == RecordError::NotRegularFile) {
        return QCoreApplication::translate(
                   "Kiroku",
                   "something other than a file stands where the history file should be (%1). "
                   "Move it away: the game then starts a new history file there.")
            .arg(what);
    }
    if (error == std::errc::no_space_on_device) {
        return QCoreApplication::translate("Kiroku",
                                           "the disk that holds %1 is full. Free some space on it.")
            .arg(what);
    }
    if (error == std::errc::read_only_file_system) {
        return QCoreApplication::translate(
                   "Kiroku", "%1 is on a disk that cannot be written (it is mounted read-only).")
            .arg(what);
    }
    if (refused(error)) {
        // The same refusal can come from the file or from the folder around it, and the path to
        // repair differs; fileBlocked tells which.
        return health.fileBlocked
                   ? QCoreApplication::translate(
                         "Kiroku",
                         "the history file %1 may not be written by this account. Let the "
                         "child's account write it again (for example: chmod u+w and, where "
                         "another account owns it, chown).")
                         .arg(what)
                   : QCoreApplication::translate(
                         "Kiroku",
                         "the folder %1 may not be written by this account. Let the child's "
                         "account write it again (for example: chmod u+w and, where another "
                         "account owns it, chown).")
                         .arg(what);
    }
    // With no path known the brackets are left out rather than shown empty.
    return QString::fromStdString(error.message()) +
           (what.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(what));
}

QString keepOlderProblemText(const std::error_code& error, const std::string& folder) {
    const QString older = QString::fromStdString(joinPath(folder, GameHistory::OlderFileName));
    if (error == std::errc::is_a_directory) {
        return QCoreApplication::translate(
                   "Kiroku",
                   "A folder stands where the older games go (%1), so the history cannot move "
                   "there at 10 000 games and grows on; every game is still kept. Move that "
                   "folder away.")
            .arg(older);
    }
    // Every error but a folder in the way ends here. Both paths go into one arg call, so a "%2"
    // inside the folder's name is not taken for a placeholder.
    return QCoreApplication::translate(
               "Kiroku",
               "The folder %1 may not be written by this account, so the history cannot move to "
               "%2 at 10 000 games and grows on; every game is still kept. Let the child's "
               "account write the folder again.")
        .arg(QString::fromStdString(folder), older);
}

QString startProblemText(const std::error_code& error) {
    if (error == RecordError::NoHomeFolder) {
        return QCoreApplication::translate(
            "Kiroku", "This account has no home folder (HOME is not set and the user database "
                      "names none), so the history cannot be found.");
    }
    if (error == RecordError::NoProgramFolder) {
        return QCoreApplication::translate(
            "Kiroku", "The folder this program lies in cannot be found (/proc/self/exe cannot be "
                      "read), so the history beside it cannot be found either.");
    }
    // The system's own message stands in for errors without a text here.
    return QCoreApplication::translate("Kiroku", "The history cannot be found: %1.")
        .arg(QString::fromStdString(error.message()));
}
