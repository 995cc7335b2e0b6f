#include "app/ShortDate.h"

#include <algorithm>

namespace {

bool fitsTheRecord(const QString& text) {
    return text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool shortDatesFit(const QLocale& locale, int year) {
    // Every day of a year brings every month's name, every weekday's and both lengths of the day
    // of the month, which is all a short date format can vary in.
    for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
        if (!fitsTheRecord(locale.toString(day, QLocale::ShortFormat))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string shortDateText(const QLocale& locale, QDate date) {
    // The record keeps ten single-byte characters, so a locale whose short dates do not all fit
    // ("22 Dec 2026" in the C locale) writes the numeric form of the Japanese systems for every
    // date, rather than two forms that change with the day of the month: what is shown is stored.
    const QString text = shortDatesFit(locale, date.year())
                             ? locale.toString(date, QLocale::ShortFormat)
                             : date.toString(QStringLiteral("yyyy/MM/dd"));
    return text.toStdString();
}

std::string todayShortDate() {
    return shortDateText(QLocale::system(), QDate::currentDate());
}
