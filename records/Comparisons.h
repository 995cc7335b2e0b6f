#pragma once

#include "records/HistoryLine.h"

#include <array>
#include <cstddef>
#include <vector>

// Which comparisons went well and which did not, from the questions whose two numbers the
// history kept: by how far apart the numbers were, by whether the digits after the deciding one
// pointed the same way, and the pairs missed most.
namespace comparisons {

// Below this many questions a share or a time says more about chance than about the child.
constexpr int MinQuestions = 10;
// One miss of a pair is a slip; a pair counts among the most missed from its second miss.
constexpr int MinMisses = 2;
constexpr std::size_t MostMissedShown = 10;
constexpr std::size_t BandCount = 4;

struct Tally {
    int questions = 0;
    int right = 0;
    int wrong = 0;
    int timeouts = 0;
    double rightSeconds = 0;

    void add(const QuestionResult& question);
    bool enough() const { return questions >= MinQuestions; }
    double rightShare() const {
        return questions == 0 ? 0 : static_cast<double>(right) / questions;
    }
    // The mean time of the right answers: a miss or a timeout says nothing of how quick a
    // comparison is. 0 without any.
    double meanRightSeconds() const { return right == 0 ? 0 : rightSeconds / right; }
};

// The differences between the two numbers that one band of a range covers; `highest` is 0 for
// the last band, which has no limit.
struct Band {
    int lowest = 0;
    int highest = 0;
    bool operator==(const Band&) const = default;
};
Band band(RangeMode range, std::size_t index);
// The band of `range` that two numbers `difference` apart fall in.
std::size_t bandOf(RangeMode range, int difference);

// How the digits after the first one that differs point, against that one: the same way
// (42 and 57), the other way (47 and 62), or there is nothing to mislead (numbers of different
// lengths, or only the last digit differs, or the later digits are the same).
enum class LaterDigits { Agree, Mislead, Neither };
LaterDigits laterDigits(int a, int b);
// Whether a range's numbers have two digits or more, so that later digits can mislead.
bool hasLaterDigits(RangeMode range);

struct RangeFacts {
    RangeMode range = RangeMode::UpTo20;
    Tally all;
    std::array<Tally, BandCount> bands;
    Tally agree;
    Tally mislead;
};

struct MissedPair {
    int smaller = 0;
    int larger = 0;
    int asked = 0;
    int missed = 0;
    bool operator==(const MissedPair&) const = default;
};

struct Facts {
    // Games and questions that kept their numbers; older ones have none to count.
    int games = 0;
    int questions = 0;
    // In the order of AllRanges.
    std::array<RangeFacts, AllRanges.size()> ranges;
    // Missed at least `MinMisses` times, the most missed first, at most `MostMissedShown`.
    std::vector<MissedPair> mostMissed;
};

Facts gather(const std::vector<HistoryEntry>& entries);

} // namespace comparisons
