#pragma once

#include "quiz/QuestionGenerator.h"

#include <string>

// The program's uniform source, seeded from the clock.
UniformSource clockSeededSource();

// Today's date in the user's short date format, UTF-8.
std::string todayShortDate();
