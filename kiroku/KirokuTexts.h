#pragma once

#include "quiz/RangeMode.h"

#include <QLocale>
#include <QString>

#include <system_error>

// The view's own texts in the desktop's language (Japanese where the locale is Japanese, English
// otherwise) and the toolkit's texts to match; true when a translation was loaded.
bool useKirokuTexts(const QLocale& locale);

// A range as a parent reads it.
QString rangeText(RangeMode range);
// Why the history cannot be kept, in the parent's words.
QString writeProblemText(const std::error_code& error);
