#pragma once

#include "quiz/Question.h"
#include "quiz/RangeMode.h"

#include <optional>
#include <vector>

// How one question of a game went.
struct QuestionResult {
    enum class Outcome { Right, Wrong, Timeout };

    RangeMode range = RangeMode::UpTo20;
    Outcome outcome = Outcome::Timeout;
    // From the question showing to its judgement.
    double seconds = 0;
    // The two numbers shown; a game kept before the history held them has none.
    std::optional<Question> numbers;
};

// A game that ran to its end, as the history keeps it.
struct GameSummary {
    std::vector<QuestionResult> questions;
    int score = 0;
    // From Start to the end of the last pause, as the clock counts it.
    double seconds = 0;
    bool perfect = false;

    int count(QuestionResult::Outcome outcome) const {
        int n = 0;
        for (const QuestionResult& question : questions) {
            n += question.outcome == outcome ? 1 : 0;
        }
        return n;
    }
};
