#pragma once

#include <cstddef>
#include <cstdint>

// What the page lends the core: its controls, its clock and timers, its sound and its storage.
// Texts are UTF-8, passed as a pointer into the module's memory and a length.
#define SUJIKKO_IMPORT(name) __attribute__((import_module("page"), import_name(#name)))

extern "C" {
SUJIKKO_IMPORT(message) void pageMessage(const char* text, std::size_t size);
SUJIKKO_IMPORT(question_number) void pageQuestionNumber(const char* text, std::size_t size);
SUJIKKO_IMPORT(answer_caption)
void pageAnswerCaption(int index, const char* text, std::size_t size);
SUJIKKO_IMPORT(answer_colour) void pageAnswerColour(int index, std::uint32_t rgb);
SUJIKKO_IMPORT(correct_mark) void pageCorrectMark(int on);
SUJIKKO_IMPORT(wrong_mark) void pageWrongMark(int on);
SUJIKKO_IMPORT(clock_text) void pageClockText(const char* text, std::size_t size);
SUJIKKO_IMPORT(clock_running) void pageClockRunning(int on);
SUJIKKO_IMPORT(selected_mode) int pageSelectedMode();
SUJIKKO_IMPORT(play_cue) void pagePlayCue(int cue);
SUJIKKO_IMPORT(now) double pageNow();
SUJIKKO_IMPORT(tick_ms) std::uint32_t pageTickMs();
SUJIKKO_IMPORT(wake_after) void pageWakeAfter(int ms);
// Seconds since 1970 and the local offset from UTC in minutes, east positive.
SUJIKKO_IMPORT(epoch_seconds) double pageEpochSeconds();
SUJIKKO_IMPORT(utc_offset_minutes) int pageUtcOffsetMinutes();
SUJIKKO_IMPORT(jikan_caption) void pageJikanCaption(const char* text, std::size_t size);
SUJIKKO_IMPORT(jikan_background) void pageJikanBackground(std::uint32_t rgb);
SUJIKKO_IMPORT(namae_text) void pageNamaeText(const char* text, std::size_t size);
SUJIKKO_IMPORT(jikan1_caption)
void pageJikan1Caption(int index, const char* text, std::size_t size);
SUJIKKO_IMPORT(jikan1_background) void pageJikan1Background(int index, std::uint32_t rgb);
// The game just finished made a new best, shown on the record panel by now.
SUJIKKO_IMPORT(new_best) void pageNewBest();
// The record's twelve bytes to keep; `newBest` when the page is to keep the better of these and
// what another tab kept meanwhile, else (an erase) these stand.
SUJIKKO_IMPORT(record_write)
void pageRecordWrite(const char* bytes, std::size_t size, int newBest, double unrounded);
// One finished game's history line, without its newline.
SUJIKKO_IMPORT(history_append) void pageHistoryAppend(const char* line, std::size_t size);
}

#undef SUJIKKO_IMPORT
