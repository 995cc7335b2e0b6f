/*
 * Stands between the game's flow and the page: the flow calls back into this object for its view,
 * clock and wake timer, and these calls go on to the page's imports with texts as pointer and
 * length. Record changes pass through the posting or the best record first, and showRecords then
 * redraws the whole panel from what they hold. The stored bytes and the unrounded time must be set
 * before the record code that uses them runs.
 */
#include "web/core/BrowserGame.h"

#include "form/Design.h"
#include "quiz/ClockText.h"
#include "quiz/RangeMode.h"
#include "records/HistoryLine.h"
#include "web/core/Imports.h"
#include "web/core/StoredRecord.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <utility>

namespace {

// The numeric short date of the Japanese systems, which is what the desktop stores wherever the
// locale's own short date would not fit the record's ten single-byte characters.
std::string todayText() {
    // The offset is added before the split into fields, so gmtime_r yields the local date: 54000
    // seconds (15:00 UTC) at +540 minutes becomes 86400, which is already 1970/01/02.
    const auto local =
        static_cast<std::time_t>(std::floor(pageEpochSeconds() + pageUtcOffsetMinutes() * 60.0));
    std::tm day{};
    gmtime_r(&local, &day);
    std::array<char, 16> text{};
    std::strftime(text.data(), text.size(), "%Y/%m/%d", &day);
    return text.data();
}

std::uint32_t rgb(Colour colour) {
    return static_cast<std::uint32_t>(colour);
}

} // namespace

// Members are built in the order the class declares them, so generator_ must stay ahead of flow_
// and best_ ahead of posting_, which are constructed from them.
BrowserGame::BrowserGame(std::uint64_t seed)
    : generator_(seededUniformSource(seed)), flow_(*this, *this, generator_, *this),
      posting_(best_, todayText) {
    flow_.setRules(GameFlow::gameQuestions, GameFlow::gameAnswerSeconds);
}

// The bytes go in first because loadBestRecord reads the record from them; the panel is drawn
// last, once both the best and today's times are settled.
void BrowserGame::load(const std::string& recordBytes) {
    setStoredRecord(recordBytes);
    best_.loadBestRecord("");
    posting_.resetTodayTimes();
    showRecords();
}

// Unlike load, this does not reset today's times, since the game in this tab goes on.
void BrowserGame::reload(const std::string& recordBytes) {
    setStoredRecord(recordBytes);
    best_.loadBestRecord("");
    posting_.bestNotKept();
    showRecords();
}

void BrowserGame::erase() {
    best_.eraseBestRecord();
    showRecords();
}

void BrowserGame::enterToday(float seconds) {
    // A best beyond any time, so that the posting enters the time among today's five alone.
    const std::int16_t best = best_.bestSeconds();
    best_.setBestSeconds(std::numeric_limits<std::int16_t>::min());
    posting_.postPerfectTime(seconds);
    best_.setBestSeconds(best);
    showRecords();
}

void BrowserGame::todayEntered() {
    posting_.clearHighlights();
    showRecords();
}

std::string BrowserGame::timestamp(double when, int offsetMinutes) {
    // The module's C library knows only UTC, so the local time is UTC moved by the page's offset
    // and written by the history's own writer, whose "+00:00" then takes the real offset.
    std::string stamp = historyline::localTimestamp(static_cast<std::time_t>(std::floor(when)) +
                                                    static_cast<std::time_t>(offsetMinutes) * 60);
    // The sign is split off first because division and remainder both keep it: -210 would give -3
    // and -30, where 210 gives 3 and 30 and the text "-03:30".
    const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    std::array<char, 8> offset{};
    std::snprintf(offset.data(), offset.size(), "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+',
                  magnitude / 60, magnitude % 60);
    // Six is the length of "+00:00", so the cut relies on the stamp ending in an offset of that
    // form.
    return stamp.substr(0, stamp.size() - 6) + offset.data();
}

void BrowserGame::setMessage(const std::string& text) {
    pageMessage(text.data(), text.size());
}

void BrowserGame::setQuestionNumber(const std::string& text) {
    pageQuestionNumber(text.data(), text.size());
}

void BrowserGame::setAnswerCaption(int index, const std::string& text) {
    pageAnswerCaption(index, text.data(), text.size());
}

void BrowserGame::setAnswerColour(int index, Colour colour) {
    pageAnswerColour(index, rgb(colour));
}

void BrowserGame::showCorrectMark(bool on) {
    pageCorrectMark(on ? 1 : 0);
}

void BrowserGame::showWrongMark(bool on) {
    pageWrongMark(on ? 1 : 0);
}

void BrowserGame::setClockText(const std::string& text) {
    pageClockText(text.data(), text.size());
}

void BrowserGame::setClockRunning(bool on) {
    pageClockRunning(on ? 1 : 0);
}

RangeMode BrowserGame::selectedMode() {
    // The page's options stand in the ranges' order.
    const int option = pageSelectedMode();
    // An answer outside the ranges, negative ones included, falls back to UpTo20. The sign is
    // tested before the cast, which would turn -1 into a huge index.
    return option >= 0 && option < static_cast<int>(AllRanges.size())
               ? AllRanges[static_cast<std::size_t>(option)]
               : RangeMode::UpTo20;
}

void BrowserGame::playCue(SoundCue cue) {
    pagePlayCue(static_cast<int>(cue));
}

void BrowserGame::postPerfectTime(float seconds) {
    // Must come before the posting: a new best is written to the page's storage from within it,
    // and that write sends this value along with the bytes.
    setUnroundedBest(seconds);
    posting_.postPerfectTime(seconds);
    showRecords();
    if (posting_.newBest()) {
        // Told after showRecords, because the page takes the panel to show the new best already.
        pageNewBest();
    }
}

void BrowserGame::clearHighlights() {
    posting_.clearHighlights();
    showRecords();
}

void BrowserGame::gameFinished(const GameSummary& game) {
    const std::string line =
        historyline::format({timestamp(pageEpochSeconds(), pageUtcOffsetMinutes()), game});
    pageHistoryAppend(line.data(), line.size());
}

void BrowserGame::showRecords() {
    // Backgrounds are sent for kept times as well as new ones, so a highlight from an earlier game
    // is painted over once the posting drops it.
    const auto marked = [](bool isNew) {
        return isNew ? layout::newTimeBackground : layout::keptTimeBackground;
    };
    const std::string best = clockText(best_.bestSeconds());
    pageJikanCaption(best.data(), best.size());
    pageJikanBackground(marked(posting_.newBest()));
    pageNamaeText(best_.dateText().data(), best_.dateText().size());
    for (int i = 0; i < ResultPosting::TodayCount; ++i) {
        const std::string today = clockText(posting_.todayTimes()[static_cast<std::size_t>(i)]);
        pageJikan1Caption(i, today.data(), today.size());
        // At most one of today's rows is marked; a newToday() outside the list's indexes marks
        // none.
        pageJikan1Background(i, marked(posting_.newToday() == i));
    }
}

double BrowserGame::now() {
    return pageNow();
}

std::uint32_t BrowserGame::tickMs() {
    return pageTickMs();
}

void BrowserGame::wakeAfter(int ms) {
    pageWakeAfter(ms);
}
