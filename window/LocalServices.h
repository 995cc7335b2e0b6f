#pragma once

#include "quiz/QuestionGenerator.h"

#include <QDate>
#include <QLocale>

#include <string>
#include <system_error>

// The program's uniform source, seeded from the clock.
UniformSource clockSeededSource();

// `date` in the short date format of `locale`, or as year/month/day with four, two and two
// digits where that does not fit the record's ten single-byte characters. ASCII.
std::string shortDateText(const QLocale& locale, QDate date);
// Today's date as shortDateText gives it for the user's locale.
std::string todayShortDate();

// Loads the toolkit's own Japanese texts (the buttons of the message boxes), whatever the
// user's language: the window speaks Japanese. Without the translation the toolkit's English
// stays.
void useJapaneseToolkitTexts();

// What the start-up error says when the record file at `path` cannot be opened: the common
// reasons in plain kana, the system's own words for any other.
QString recordOpenErrorText(const QString& path, std::error_code error);

// The data folder of an installed copy, the one that holds its cues in oto/; empty for a copy in a
// folder of its own.
std::string installedDataFolder();

// The folder of the record file. A copy in a folder of its own (the build folder, a copied
// folder) keeps it beside itself. An installed copy, one whose installed data folder with its
// cues lies where the install puts it beside the program, keeps it in the player's own data
// folder, made on the first start; if that cannot be made, opening the record reports it.
std::string recordFolder();
