#pragma once

#include "quiz/GameSummary.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// One finished game as a line of the history: tab-separated, in the order of the header.
struct HistoryEntry {
    // Local date and time with its offset, ISO 8601: 2026-12-25T14:03:07+09:00.
    std::string ended;
    GameSummary game;

    // The local day it ended on, as days since 1970-01-01.
    int day() const;
    // The one range of all its questions, if it never changed.
    std::optional<RangeMode> onlyRange() const;
};

namespace historyline {

// No line the game writes comes near this; a longer one is not read at all.
constexpr std::size_t MaxLength = 1024;
constexpr int MaxQuestions = 100;

// The header line, without its newline.
std::string header();
// Whether `line` is the header, today's or the one of a file begun before the numbers were kept.
bool isHeader(std::string_view line);
// The line of `entry`, without its newline.
std::string format(const HistoryEntry& entry);
// Seconds as a line holds them: two decimals of the exact value, a tie to the even hundredth, a
// negative time as 0.00.
std::string secondsText(double value);
// The entry of a line (without its newline), or nothing when any field is missing, malformed or
// disagrees with another.
std::optional<HistoryEntry> parse(std::string_view line);

// `when` as local time with its offset, ISO 8601.
std::string localTimestamp(std::time_t when);
// The name of a range in the history, and back.
std::string_view rangeName(RangeMode range);
std::optional<RangeMode> rangeNamed(std::string_view name);
// Days since 1970-01-01 of a date, and back.
int daysFromCivil(int year, int month, int day);
void civilFromDays(int days, int& year, int& month, int& day);

} // namespace historyline
