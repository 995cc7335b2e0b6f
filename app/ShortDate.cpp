#include "app/ShortDate.h"

#include <algorithm>

std::string shortDateText(const QLocale& locale, QDate date) {
    const QString text = locale.toString(date, QLocale::ShortFormat);
    const bool fits = text.size() <= 10 && std::all_of(text.begin(), text.end(),
                                                       [](QChar c) { return c.unicode() < 0x80; });
    // The record keeps ten single-byte characters, so a longer date ("22 Dec 2026" in the C
    // locale) takes the numeric form of the Japanese systems instead: what is shown is stored.
    return (fits ? text : date.toString(QStringLiteral("yyyy/MM/dd"))).toStdString();
}

std::string todayShortDate() {
    return shortDateText(QLocale::system(), QDate::currentDate());
}
