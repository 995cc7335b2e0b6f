/*
 * Gathers what the window needs from the machine it runs on: a seeded random source, today's date,
 * Qt's Japanese texts, the wording of a failed record opening, and the folders for data and
 * records. The record folder follows from whether an installed data folder is found. The folder
 * functions and the translation loader rely on the application object, so it must be created
 * before they are called.
 */
#include "window/LocalServices.h"

#include "records/BestRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>

#include <algorithm>
#include <cerrno>
#include <chrono>

UniformSource clockSeededSource() {
    return seededUniformSource(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

std::string shortDateText(const QLocale& locale, QDate date) {
    const QString text = locale.toString(date, QLocale::ShortFormat);
    // Length alone is not enough: a character from 0x80 up takes several bytes in UTF-8. "22 Dec
    // 2026" has 11 characters, so it becomes "2026/12/22", exactly ten.
    const bool fits = text.size() <= 10 && std::all_of(text.begin(), text.end(),
                                                       [](QChar c) { return c.unicode() < 0x80; });
    // The record keeps ten single-byte characters, so a longer date ("22 Dec 2026" in the C
    // locale) takes the numeric form of the Japanese systems instead: what is shown is stored.
    return (fits ? text : date.toString(QStringLiteral("yyyy/MM/dd"))).toStdString();
}

std::string todayShortDate() {
    return shortDateText(QLocale::system(), QDate::currentDate());
}

void useJapaneseToolkitTexts() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Installing does not pass ownership; the application, as parent, deletes the translator.
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

namespace {

const char* kanaReason(std::error_code error) {
    if (error == RecordError::Link || error == RecordError::NotRegularFile) {
        return "ふつうの ファイルでは ありません。";
    }
    // The cases below are errno numbers, which carry that meaning only in the generic category.
    // Null makes the caller use the error's own message.
    if (error.category() != std::generic_category()) {
        return nullptr;
    }
    switch (error.value()) {
    case EACCES:
    case EPERM:
        return "ファイルを つかう きょかが ありません。";
    case EISDIR:
        return "ファイルの ところに フォルダが あります。";
    case EROFS:
        return "かきこめない ディスクです。";
    case ENOSPC:
    case EDQUOT:
        return "ディスクが いっぱいです。";
    default:
        return nullptr;
    }
}

} // namespace

QString recordOpenErrorText(const QString& path, std::error_code error) {
    const char* reason = kanaReason(error);
    // Both arguments go in with one arg call, so a "%2" inside the path is left as it is.
    return QString::fromUtf8("きろくの ファイルを ひらけません。\n%1\n%2")
        .arg(path, reason != nullptr ? QString::fromUtf8(reason)
                                     : QString::fromStdString(error.message()));
}

std::string installedDataFolder() {
    const QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                           QStringLiteral("/" SUJIKKO_DATA_FROM_BINARY));
    // The oto folder itself is the test, so a data folder without it counts as not installed.
    return QFileInfo(folder + QStringLiteral("/oto")).isDir() ? folder.toStdString()
                                                              : std::string();
}

std::string recordFolder() {
    if (installedDataFolder().empty()) {
        return QCoreApplication::applicationDirPath().toStdString();
    }
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/sujikko";
    QDir().mkpath(folder);
    return folder.toStdString();
}
