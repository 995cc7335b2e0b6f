/*
 * Turns a finished game into one tab-separated line and back. Writing joins the game's totals with
 * comma lists that hold one item per question; reading splits them again and gives an entry only
 * when every field has the expected form and the counts, score and perfect mark agree with the
 * answers. Both directions depend on the same column order, range names and outcome marks, so a
 * change to one side must be made on the other. Calendar helpers turn the date at the front of a
 * line into a day number and back.
 */
#include "records/HistoryLine.h"

#include "quiz/ExactDecimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace historyline {

namespace {

// The order is the file format: format() writes the fields in it and parse() reads them by index.
// The two number columns have to stay last, because a line without them is read as the first ten.
constexpr std::array<std::string_view, 12> columns = {
    "ended",   "ranges",  "right",   "wrong",          "timeouts",     "score",
    "seconds", "perfect", "answers", "answer_seconds", "left_numbers", "right_numbers"};
// Lines kept before the history held the numbers end after the answers' times.
constexpr std::size_t columnsWithoutNumbers = 10;

// Gives one part more than there are separators and keeps empty ones: "a,,b" gives "a", "" and
// "b", and an empty text gives one empty part. So a missing item still counts and fails its own
// check later. The parts are views into `text` and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

// Stricter than from_chars, which would take a leading minus and stop quietly at the first
// character that is not a digit.
bool digits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// A whole number from 0 to `largest`, of three digits at most; the length limit keeps the value
// far from overflowing an int.
std::optional<int> count(std::string_view text, int largest) {
    int value = 0;
    if (!digits(text) || text.size() > 3 ||
        std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc() ||
        value > largest) {
        return std::nullopt;
    }
    return value;
}

// Seconds as the game writes them: digits, a point and two decimals, under a day.
std::optional<double> seconds(std::string_view text) {
    // The point must leave one to five digits before it and exactly two after: "12.50" has its
    // point at 2 and a size of 5.
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || point == 0 || point > 5 || text.size() != point + 3 ||
        !digits(text.substr(0, point)) || !digits(text.substr(point + 1))) {
        return std::nullopt;
    }
    // Hundredths as a whole number divided once: one correctly rounded step, so the value is the
    // same nearest double a decimal parse gives, on C++ libraries without a floating from_chars.
    long long hundredths = 0;
    // "12.34" gathers to 1234, and the division below makes it 12.34.
    for (const char c : text) {
        if (c != '.') {
            hundredths = hundredths * 10 + (c - '0');
        }
    }
    return static_cast<double>(hundredths) / 100.0;
}

// `whole` / 2^power to the nearest whole number, a tie to the even one.
std::uint64_t shiftRight(std::uint64_t whole, int power) {
    if (power >= 64) {
        return 0; // whole is below 2^63, under half of 2^power
    }
    // `power` must be at least 1, or the shift for `half` would be by a negative amount. With
    // power 1, 5 leaves quotient 2 and a tie, and stays at the even 2; 7 leaves quotient 3 and a
    // tie, and goes up to 4.
    const std::uint64_t quotient = whole >> power;
    const std::uint64_t rest = whole - (quotient << power);
    const std::uint64_t half = std::uint64_t{1} << (power - 1);
    return quotient + (rest > half || (rest == half && (quotient & 1) != 0) ? 1 : 0);
}

// One character per question, so the length of the answers column is the number of questions.
// outcomeOf() reads the same marks back.
char outcomeMark(QuestionResult::Outcome outcome) {
    switch (outcome) {
    case QuestionResult::Outcome::Right:
        return 'o';
    case QuestionResult::Outcome::Wrong:
        return 'x';
    case QuestionResult::Outcome::Timeout:
        return '-';
    }
    return '?';
}

std::optional<QuestionResult::Outcome> outcomeOf(char mark) {
    switch (mark) {
    case 'o':
        return QuestionResult::Outcome::Right;
    case 'x':
        return QuestionResult::Outcome::Wrong;
    case '-':
        return QuestionResult::Outcome::Timeout;
    default:
        return std::nullopt;
    }
}

// The numbers a range asks about, from its smallest to its largest.
std::pair<int, int> numbersOf(RangeMode range) {
    switch (range) {
    case RangeMode::UpTo20:
        return {0, 20};
    case RangeMode::UpTo100:
        return {10, 100};
    case RangeMode::ThreeDigits:
        return {100, 999};
    case RangeMode::FourDigits:
        return {1000, 9999};
    }
    return {0, 0};
}

// A number of the range as the game writes it: plain digits, no sign, no leading zero.
std::optional<int> shownNumber(std::string_view text, RangeMode range) {
    int value = 0;
    // "0" passes for a range that starts at 0, but "07" does not. At most four digits are left, so
    // the conversion below cannot fail or overflow.
    if (!digits(text) || text.size() > 4 || (text.size() > 1 && text[0] == '0')) {
        return std::nullopt;
    }
    std::from_chars(text.data(), text.data() + text.size(), value);
    const auto [smallest, largest] = numbersOf(range);
    if (value < smallest || value > largest) {
        return std::nullopt;
    }
    return value;
}

// For text already known to be digits; the result of the conversion is not checked.
int number(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// YYYY-MM-DDTHH:MM:SS+HH:MM (or -HH:MM), a date that exists.
bool timestamp(std::string_view text, int& year, int& month, int& day) {
    // In the shape, d stands for a digit and + for either sign; other characters must match as
    // they are. The fixed size makes the positions cut out below valid.
    constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd+dd:dd";
    if (text.size() != shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char c = text[i];
        const bool fits = shape[i] == 'd'   ? (c >= '0' && c <= '9')
                          : shape[i] == '+' ? (c == '+' || c == '-')
                                            : c == shape[i];
        if (!fits) {
            return false;
        }
    }
    year = number(text.substr(0, 4));
    month = number(text.substr(5, 2));
    day = number(text.substr(8, 2));
    // February has 29 here; the leap year check that follows refuses the 29th in other years, so
    // 2000-02-29 passes and 1900-02-29 does not.
    static constexpr std::array<int, 12> monthDays = {31, 29, 31, 30, 31, 30,
                                                      31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 ||
        day > monthDays[static_cast<std::size_t>(month - 1)]) {
        return false;
    }
    if (month == 2 && day == 29 && !(year % 4 == 0 && (year % 100 != 0 || year % 400 == 0))) {
        return false;
    }
    // A second of 60 is let through, as a leap second is written.
    return number(text.substr(11, 2)) < 24 && number(text.substr(14, 2)) < 60 &&
           number(text.substr(17, 2)) < 61 && number(text.substr(20, 2)) < 24 &&
           number(text.substr(23, 2)) < 60;
}

// The two numbers of each question, written after the rest of the line; false when either
// column is not what the game writes for these questions.
bool readNumbers(std::string_view leftColumn, std::string_view rightColumn, GameSummary& game) {
    // Needs the questions already in `game`, since each number is checked against its question's
    // range. On false some questions may have their numbers already, so the caller must drop the
    // whole game.
    const std::vector<std::string_view> lefts = split(leftColumn, ',');
    const std::vector<std::string_view> rights = split(rightColumn, ',');
    if (lefts.size() != game.questions.size() || rights.size() != game.questions.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lefts.size(); ++i) {
        QuestionResult& question = game.questions[i];
        const auto left = shownNumber(lefts[i], question.range);
        const auto right = shownNumber(rights[i], question.range);
        // Equal numbers are refused because neither is the larger; the third value set below is 1
        // when the right one is larger and 0 when the left one is.
        if (!left || !right || *left == *right) {
            return false;
        }
        question.numbers = Question{*left, *right, *left < *right ? 1 : 0};
    }
    return true;
}

} // namespace

std::string header() {
    std::string line;
    for (const std::string_view column : columns) {
        line += (line.empty() ? "" : "\t");
        line += column;
    }
    return line;
}

bool isHeader(std::string_view line) {
    const std::string full = header();
    std::size_t oldEnd = 0;
    // Adds up the first ten names and the tabs between them, so the shorter header ends without a
    // trailing tab.
    for (std::size_t i = 0; i < columnsWithoutNumbers; ++i) {
        oldEnd += columns[i].size() + (i == 0 ? 0 : 1);
    }
    // A file begun before the numbers were kept goes on under its first header.
    return line == full || line == std::string_view(full).substr(0, oldEnd);
}

std::string secondsText(double value) {
    // A NaN fails this comparison and goes on to its own branch. Negative zero is not below 0
    // either and keeps its sign, which is why the sign is still asked for.
    value = value < 0 ? 0.0 : value;
    // Written as the C++ library's fixed to_chars with two decimals writes it (the lines made
    // before hold those bytes), but reckoned here: the browser's core would otherwise carry that
    // library's formatting tables. The double is mantissa × 2^exponent exactly, so its hundredths
    // are a whole number shifted, rounded once.
    std::string text = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) {
        return text + "nan";
    }
    if (std::isinf(value)) {
        return text + "inf";
    }
    std::uint64_t mantissa = 0;
    int power = 0;
    binaryParts(value, mantissa, power);
    const std::uint64_t hundredths = mantissa * 100; // below 2^60
    // A negative power is a division, rounded to even: 0.125 seconds are 12.5 hundredths and
    // become 12. Any other power would need a shift to the left that may not fit in 64 bits, so it
    // goes through exactDecimal().
    std::string digits = power < 0 ? std::to_string(shiftRight(hundredths, -power))
                                   : exactDecimal(hundredths, power).digits;
    // At least three digits are needed for one to stand before the point: "12" becomes "012" and
    // then "0.12".
    if (digits.size() < 3) {
        digits.insert(0, 3 - digits.size(), '0');
    }
    digits.insert(digits.size() - 2, 1, '.');
    return text + digits;
}

std::string format(const HistoryEntry& entry) {
    const GameSummary& game = entry.game;
    std::string ranges;
    std::string answers;
    std::string times;
    std::string lefts;
    std::string rights;
    // The number columns are all or nothing: one question without its numbers, or a game without
    // questions, leaves both out, since readNumbers() wants one number per question in each.
    bool numbers = !game.questions.empty();
    // A game of a single range names it once; a mixed one names a range for each question in the
    // loop. parse() tells the two apart by the number of names.
    if (const auto only = entry.onlyRange()) {
        ranges = rangeName(*only);
    }
    for (const QuestionResult& question : game.questions) {
        // Taken before this question's mark is added, so it is empty for the first question only
        // and serves all the lists.
        const char* comma = answers.empty() ? "" : ",";
        if (!entry.onlyRange()) {
            ranges += comma;
            ranges += rangeName(question.range);
        }
        answers += outcomeMark(question.outcome);
        times += comma + secondsText(question.seconds);
        if (question.numbers) {
            lefts += comma + std::to_string(question.numbers->left);
            rights += comma + std::to_string(question.numbers->right);
        } else {
            numbers = false;
        }
    }
    const auto field = [](int value) { return std::to_string(value); };
    std::string line = entry.ended + '\t' + ranges + '\t' +
                       field(game.count(QuestionResult::Outcome::Right)) + '\t' +
                       field(game.count(QuestionResult::Outcome::Wrong)) + '\t' +
                       field(game.count(QuestionResult::Outcome::Timeout)) + '\t' +
                       field(game.score) + '\t' + secondsText(game.seconds) + '\t' +
                       (game.perfect ? "yes" : "no") + '\t' + answers + '\t' + times;
    // A game read from a line without its numbers is written again as it was.
    if (numbers) {
        line += '\t' + lefts + '\t' + rights;
    }
    return line;
}

// Cheap checks of length and field count come first, then the questions are built, and the totals
// are compared with them last. A failure at any step gives nothing, never a partly filled entry.
std::optional<HistoryEntry> parse(std::string_view line) {
    if (line.size() > MaxLength) {
        return std::nullopt;
    }
    const std::vector<std::string_view> fields = split(line, '\t');
    if (fields.size() != columns.size() && fields.size() != columnsWithoutNumbers) {
        return std::nullopt;
    }
    HistoryEntry entry;
    int year = 0;
    int month = 0;
    int day = 0;
    if (!timestamp(fields[0], year, month, day)) {
        return std::nullopt;
    }
    entry.ended = fields[0];

    const std::string_view answers = fields[8];
    if (answers.empty() || answers.size() > static_cast<std::size_t>(MaxQuestions)) {
        return std::nullopt;
    }
    const std::vector<std::string_view> ranges = split(fields[1], ',');
    const std::vector<std::string_view> times = split(fields[9], ',');
    // A single range name stands for all questions; otherwise ranges, like times, must match the
    // answers one to one.
    if ((ranges.size() != 1 && ranges.size() != answers.size()) || times.size() != answers.size()) {
        return std::nullopt;
    }
    GameSummary& game = entry.game;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const auto range = rangeNamed(ranges[ranges.size() == 1 ? 0 : i]);
        const auto outcome = outcomeOf(answers[i]);
        const auto time = seconds(times[i]);
        if (!range || !outcome || !time) {
            return std::nullopt;
        }
        game.questions.push_back({*range, *outcome, *time, std::nullopt});
    }
    // Comes after the loop because the numbers are checked against the ranges it stored. A line of
    // ten fields skips this and its questions stay without numbers.
    if (fields.size() == columns.size() && !readNumbers(fields[10], fields[11], game)) {
        return std::nullopt;
    }
    const int questions = static_cast<int>(answers.size());
    const auto right = count(fields[2], questions);
    const auto wrong = count(fields[3], questions);
    const auto timeouts = count(fields[4], questions);
    // The rounded percentage of right answers, compared further down: 2 right of 3 must give (200
    // + 1) / 3 = 67.
    const auto score = count(fields[5], 100);
    const auto total = seconds(fields[6]);
    const std::string_view perfect = fields[7];
    if (!right || !wrong || !timeouts || !score || !total ||
        (perfect != "yes" && perfect != "no")) {
        return std::nullopt;
    }
    game.score = *score;
    game.seconds = *total;
    game.perfect = perfect == "yes";
    // The counts say the same as the answers, or the line was not written by the game.
    if (*right != game.count(QuestionResult::Outcome::Right) ||
        *wrong != game.count(QuestionResult::Outcome::Wrong) ||
        *timeouts != game.count(QuestionResult::Outcome::Timeout) ||
        game.perfect != (*right == questions) ||
        *score != (*right * 100 + questions / 2) / questions) {
        return std::nullopt;
    }
    return entry;
}

std::string localTimestamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    std::array<char, 40> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string stamp = text.data();
    // strftime gives the offset as +0900; ISO 8601's extended form writes +09:00.
    if (stamp.size() == 24) {
        // Index 22 lies between the hours and minutes of the offset. The result has the 25
        // characters that timestamp() demands; a stamp of another length is left as it is.
        stamp.insert(22, ":");
    }
    return stamp;
}

// These names are stored in the lines, so changing one makes parse() refuse the games already kept
// under it.
std::string_view rangeName(RangeMode range) {
    switch (range) {
    case RangeMode::UpTo20:
        return "upto20";
    case RangeMode::UpTo100:
        return "upto100";
    case RangeMode::ThreeDigits:
        return "3digits";
    case RangeMode::FourDigits:
        return "4digits";
    }
    return "";
}

std::optional<RangeMode> rangeNamed(std::string_view name) {
    // Searches through rangeName(), so a range listed in AllRanges needs its name in one place
    // only.
    for (const RangeMode range : AllRanges) {
        if (name == rangeName(range)) {
            return range;
        }
    }
    return std::nullopt;
}

// Howard Hinnant's days-from-civil, for the proleptic Gregorian calendar.
int daysFromCivil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day at a year's end: January and February
    // belong to the year before. For 1970-01-01 that gives year 1969, era 4, yoe 369 and doy 306,
    // so doe is 135080, and 4 * 146097 + 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil(): day 0 gives era 4, yoe 369, doy 306 and mp 10, which is 1
// January 1970. The subtraction before the division for `era` rounds negative days down instead of
// toward zero.
void civilFromDays(int days, int& year, int& month, int& day) {
    days += 719468;
    const int era = (days >= 0 ? days : days - 146096) / 146097;
    const int doe = days - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

} // namespace historyline

// Days since 1970-01-01 of the date as written, leaving the time and offset aside. It reads fixed
// positions without checking, so `ended` must start with a full YYYY-MM-DD, as it does in an entry
// from parse().
int HistoryEntry::day() const {
    const auto number = [this](std::size_t at, std::size_t size) {
        int value = 0;
        std::from_chars(ended.data() + at, ended.data() + at + size, value);
        return value;
    };
    return historyline::daysFromCivil(number(0, 4), number(5, 2), number(8, 2));
}

// Nothing for a game without questions as well as for a mixed one, so a caller cannot tell those
// two apart by this alone.
std::optional<RangeMode> HistoryEntry::onlyRange() const {
    if (game.questions.empty()) {
        return std::nullopt;
    }
    const RangeMode first = game.questions.front().range;
    for (const QuestionResult& question : game.questions) {
        if (question.range != first) {
            return std::nullopt;
        }
    }
    return first;
}
