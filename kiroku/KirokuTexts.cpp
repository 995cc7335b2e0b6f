/*
 * Puts the history view's wording into the desktop's language through Qt's translators.
 * useKirokuTexts needs a running QCoreApplication and must come before the widgets are built,
 * since translate() looks a text up at the moment of the call and strings already made stay as
 * they are. The other two functions turn a range or an error code into such a text.
 */
#include "kiroku/KirokuTexts.h"

#include "records/RecordFile.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cerrno>

bool useKirokuTexts(const QLocale& locale) {
    // Static because the application keeps only a pointer to an installed translator, so both must
    // outlive this call.
    static QTranslator own;
    static QTranslator toolkit;
    // Both come out first, so that a call which finds no translation leaves neither of an earlier
    // call's translators at work.
    QCoreApplication::removeTranslator(&own);
    QCoreApplication::removeTranslator(&toolkit);
    // The texts are written in English; a language without a translation keeps them.
    if (!own.load(locale, QStringLiteral("kiroku"), QStringLiteral("_"),
                  QStringLiteral(":/i18n"))) {
        return false;
    }
    QCoreApplication::installTranslator(&own);
    // The file dialog's buttons in the same language, where the toolkit's translations are there.
    if (toolkit.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&toolkit);
    }
    return true;
}

QString rangeText(RangeMode range) {
    switch (range) {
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

QString writeProblemText(const std::error_code& error) {
    if (error == RecordError::Link) {
        return QCoreApplication::translate("Kiroku",
                                           "a link stands where the history file should be");
    }
    if (error == RecordError::NotRegularFile) {
        return QCoreApplication::translate(
            "Kiroku", "something other than a file stands where the history file should be");
    }
    if (error == std::errc::no_space_on_device) {
        return QCoreApplication::translate("Kiroku", "the disk is full");
    }
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
        error == std::errc::read_only_file_system) {
        return QCoreApplication::translate("Kiroku", "the folder cannot be written");
    }
    // Any other error keeps the message of its own category, which these translations do not
    // cover.
    return QString::fromStdString(error.message());
}
