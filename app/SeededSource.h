#pragma once

#include "quiz/QuestionGenerator.h"

// The program's uniform source, seeded from the clock.
UniformSource clockSeededSource();
