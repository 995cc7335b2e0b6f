#pragma once

#include <string>

// The record's bytes as the page's storage holds them, which the browser's record file reads:
// set at start-up and again whenever another tab kept a better best.
void setStoredRecord(const std::string& bytes);
