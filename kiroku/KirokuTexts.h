#pragma once

#include "quiz/RangeMode.h"
#include "records/GameHistory.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <string>
#include <system_error>

// The view's own texts in the desktop's language (Japanese where the locale is Japanese, English
// otherwise) and the toolkit's texts to match; true when a translation was loaded.
bool useKirokuTexts(const QLocale& locale);

// A range as a parent reads it; without a range, a game whose range was changed on the way.
QString rangeText(std::optional<RangeMode> range);
// Seconds to a tenth, and a share in whole percent, as the view writes them everywhere.
QString secondsText(double seconds);
QString shareText(double share);
// Why the history could not be read, in the parent's words.
QString readProblemText(const std::error_code& error);
// What keeps games out of the history now, naming the file or the folder, and what to do.
QString writeProblemText(const HistoryHealth& health);
// Why the history in `folder` cannot move to the older file once it is full, and what to do.
QString keepOlderProblemText(const std::error_code& error, const std::string& folder);
// Why the view could not even look for the history.
QString startProblemText(const std::error_code& error);
