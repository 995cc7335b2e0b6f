// What the page calls. Texts and bytes cross in two buffers of the module's memory: the page
// writes into the inbox and reads what a call leaves in the outbox, whose length it returns.
#include "quiz/ClockText.h"
#include "records/BestRecord.h"
#include "records/GameHistory.h"
#include "records/HistoryLine.h"
#include "records/RecordFormat.h"
#include "tools/CueSynth.h"
#include "web/core/BrowserGame.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#define SUJIKKO_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

// Room for the longest history line the reader takes, and more.
std::array<char, 4096> inbox;
std::array<char, 4096> outbox;
std::unique_ptr<BrowserGame> game;
std::vector<std::int16_t> cue;

std::string inboxText(int size) {
    const auto length = static_cast<std::size_t>(size);
    return length <= inbox.size() ? std::string(inbox.data(), length) : std::string();
}

int toOutbox(const std::string& text) {
    const std::size_t length = std::min(text.size(), outbox.size());
    text.copy(outbox.data(), length);
    return static_cast<int>(length);
}

} // namespace

SUJIKKO_EXPORT(inbox) char* inboxAddress() {
    return inbox.data();
}

SUJIKKO_EXPORT(inbox_size) int inboxSize() {
    return static_cast<int>(inbox.size());
}

SUJIKKO_EXPORT(outbox) char* outboxAddress() {
    return outbox.data();
}

// `seed` from the page's clock, as the desktop seeds its source from its own.
SUJIKKO_EXPORT(game_create) void gameCreate(double seed) {
    game = std::make_unique<BrowserGame>(static_cast<std::uint64_t>(seed));
}

// The stored record's bytes are in the inbox.
SUJIKKO_EXPORT(game_load) void gameLoad(int size) {
    game->load(inboxText(size));
}

SUJIKKO_EXPORT(game_reload) void gameReload(int size) {
    game->reload(inboxText(size));
}

SUJIKKO_EXPORT(game_erase) void gameErase() {
    game->erase();
}

// The history line in the inbox, if it is a perfect game of `today` (local days since 1970),
// joins today's five.
SUJIKKO_EXPORT(game_enter_today) void gameEnterToday(int size, int today) {
    const auto entry = historyline::parse(inboxText(size));
    if (entry && entry->game.perfect && entry->day() == today) {
        game->enterToday(static_cast<float>(entry->game.seconds));
    }
}

SUJIKKO_EXPORT(game_today_entered) void gameTodayEntered() {
    game->todayEntered();
}

SUJIKKO_EXPORT(game_start) void gameStart() {
    game->flow().start();
}

SUJIKKO_EXPORT(game_answer) void gameAnswer(int index) {
    game->flow().answer(index);
}

SUJIKKO_EXPORT(game_wake) void gameWake() {
    game->flow().wake();
}

SUJIKKO_EXPORT(game_clock_tick) void gameClockTick() {
    game->flow().clockTick();
}

// 0 idle, 1 asking, 2 showing a judgement.
SUJIKKO_EXPORT(game_state) int gameState() {
    switch (game->flow().state()) {
    case GameFlow::State::Idle:
        return 0;
    case GameFlow::State::Asking:
        return 1;
    case GameFlow::State::Showing:
        return 2;
    }
    return 0;
}

SUJIKKO_EXPORT(clock_text) int clockTextOf(int seconds) {
    return toOutbox(clockText(seconds));
}

// The seconds a record in the inbox counts for, as the game compares bests (no time stored is
// an hour); -1 for bytes that are not a record.
SUJIKKO_EXPORT(record_seconds) int recordSeconds(int size) {
    if (size != recordformat::RecordSize) {
        return -1;
    }
    const std::int16_t seconds = recordformat::decode(inboxText(size)).seconds;
    return seconds == 0 ? BestRecord::NoRecordSeconds : seconds;
}

SUJIKKO_EXPORT(history_header) int historyHeader() {
    return toOutbox(historyline::header());
}

// 1 when the line in the inbox is a history's header, today's or one a file begun before kept.
SUJIKKO_EXPORT(history_header_valid) int historyHeaderValid(int size) {
    return historyline::isHeader(inboxText(size)) ? 1 : 0;
}

// The most bytes a history file of the desktop's holds: a full file of the longest lines, and as
// many more as the move to the older file may be kept from.
SUJIKKO_EXPORT(history_bytes_bound) double historyBytesBound() {
    return 2.0 * (GameHistory::MaxGames + 1) * (historyline::MaxLength + 1);
}

// 1 when the line in the inbox is one the game would write and the parent's view reads.
SUJIKKO_EXPORT(history_valid) int historyValid(int size) {
    return size <= static_cast<int>(historyline::MaxLength) &&
                   historyline::parse(inboxText(size)).has_value()
               ? 1
               : 0;
}

// `when` as a history line's end stamp at `offsetMinutes` east of UTC.
SUJIKKO_EXPORT(history_timestamp) int historyTimestamp(double when, int offsetMinutes) {
    return toOutbox(BrowserGame::timestamp(when, offsetMinutes));
}

// The cue of SoundCue's order `index`, made as the desktop's cue files are made: the page reads
// `cue_length()` samples at the address returned, until the next call.
SUJIKKO_EXPORT(cue_make) const std::int16_t* cueMake(int index) {
    cue = cuesynth::samples(static_cast<SoundCue>(index));
    return cue.data();
}

SUJIKKO_EXPORT(cue_length) int cueLength() {
    return static_cast<int>(cue.size());
}

SUJIKKO_EXPORT(cue_count) int cueCount() {
    return cuesynth::count;
}

SUJIKKO_EXPORT(cue_rate) int cueRate() {
    return cuesynth::rate;
}
