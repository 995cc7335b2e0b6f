#pragma once

#include <QDate>
#include <QLocale>

#include <string>

// `date` in the short date format of `locale`, or as year/month/day with four, two and two
// digits for a locale whose short dates do not all fit the record. ASCII.
std::string shortDateText(const QLocale& locale, QDate date);
// Today's date as shortDateText gives it for the user's locale.
std::string todayShortDate();
