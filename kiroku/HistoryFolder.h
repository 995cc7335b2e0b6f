#pragma once

#include <string>
#include <system_error>

// The folder the game keeps its history in, for a view whose program lies in `program` and whose
// player's data folder is `home` (as dataHome gives it). Only found, never made: a parent's look
// leaves no folder behind.
std::error_code historyFolder(const std::string& program, const std::string& home,
                              std::string& folder);
