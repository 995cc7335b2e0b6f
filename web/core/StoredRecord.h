#pragma once

#include <string>

// The record's bytes as the page's storage holds them, which the browser's record file reads:
// set at start-up and again whenever another tab kept a better best.
void setStoredRecord(const std::string& bytes);
// The perfect game's time before rounding, which the page's storage compares with the record it
// finds, as the desktop does under its lock.
void setUnroundedBest(float seconds);
