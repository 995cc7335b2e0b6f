#include "app/ShortDate.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

// The record holds ten ASCII characters: a locale keeps its own short form when every day of the
// year fits them, up to ten exactly, and takes year/month/day for the whole year when any day
// does not, or when its form is not ASCII at all.
TEST(ShortDate, KeepsTheLocalesFormOnlyWhereEveryDayFitsTenAsciiCharacters) {
    const struct {
        const char* locale;
        QDate date;
        const char* text;
    } cases[] = {
        {"en_GB", QDate(2026, 12, 22), "22/12/2026"},
        {"en_GB", QDate(2026, 1, 1), "01/01/2026"},
        {"fr_FR", QDate(2026, 12, 22), "22/12/2026"},
        // Nine characters or ten, as the day of the month has one digit or two.
        {"pl_PL", QDate(2026, 1, 1), "1.01.2026"},
        {"pl_PL", QDate(2026, 12, 22), "22.12.2026"},
        // "2026. 12. 22.", thirteen on every day.
        {"hu_HU", QDate(2026, 12, 22), "2026/12/22"},
        // "26. 1. 1." fits, but "26. 12. 22." later in the same year does not.
        {"ko_KR", QDate(2026, 1, 1), "2026/01/01"},
        // "22.12.26 г.", with a Cyrillic letter.
        {"bg_BG", QDate(2026, 12, 22), "2026/12/22"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortDateText(QLocale(c.locale), c.date), c.text)
            << c.locale << " " << c.date.toString(Qt::ISODate).toStdString();
    }
}
