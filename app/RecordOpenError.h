#pragma once

#include <QString>

#include <system_error>

// What the start-up error says when the record file at `path` cannot be opened: the common
// reasons in plain kana, the system's own words for any other.
QString recordOpenErrorText(const QString& path, std::error_code error);
