#include "records/Comparisons.h"

#include "records/HistoryStats.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace comparisons {

namespace {

// The number a range's numbers are measured against: its largest, rounded up to a power of ten
// but for the first range, whose largest is 20.
int scaleOf(RangeMode range) {
    switch (range) {
    case RangeMode::UpTo20:
        return 20;
    case RangeMode::UpTo100:
        return 100;
    case RangeMode::ThreeDigits:
        return 1000;
    case RangeMode::FourDigits:
        return 10000;
    }
    return 1;
}

// The upper edges of the bands as shares of the scale, in hundredths. The same share of each
// range is about as far on a child's number line for it, so a band means much the same in every
// range; a ratio would leave 0 without one and put nearly every pair of four digits that share
// their first digit in one band.
constexpr std::array<int, BandCount - 1> bandEdges = {5, 15, 40};

} // namespace

void Tally::add(const QuestionResult& question) {
    ++questions;
    switch (question.outcome) {
    case QuestionResult::Outcome::Right:
        ++right;
        rightSeconds += question.seconds;
        break;
    case QuestionResult::Outcome::Wrong:
        ++wrong;
        break;
    case QuestionResult::Outcome::Timeout:
        ++timeouts;
        break;
    }
}

Band band(RangeMode range, std::size_t index) {
    const int scale = scaleOf(range);
    const auto edge = [scale](std::size_t i) { return scale * bandEdges[i] / 100; };
    return {index == 0 ? 1 : edge(index - 1) + 1, index + 1 < BandCount ? edge(index) : 0};
}

std::size_t bandOf(RangeMode range, int difference) {
    std::size_t index = 0;
    while (index + 1 < BandCount && difference > band(range, index).highest) {
        ++index;
    }
    return index;
}

LaterDigits laterDigits(int a, int b) {
    const std::string x = std::to_string(a);
    const std::string y = std::to_string(b);
    if (x.size() != y.size() || x.size() < 2) {
        return LaterDigits::Neither;
    }
    const std::size_t first =
        static_cast<std::size_t>(std::mismatch(x.begin(), x.end(), y.begin()).first - x.begin());
    if (first + 1 >= x.size()) {
        return LaterDigits::Neither;
    }
    // Digit strings of one length compare as their numbers do.
    const int later = x.compare(first + 1, std::string::npos, y, first + 1, std::string::npos);
    if (later == 0) {
        return LaterDigits::Neither;
    }
    return (x[first] < y[first]) == (later < 0) ? LaterDigits::Agree : LaterDigits::Mislead;
}

bool hasLaterDigits(RangeMode range) {
    switch (range) {
    case RangeMode::UpTo20:
        return false;
    case RangeMode::UpTo100:
    case RangeMode::ThreeDigits:
    case RangeMode::FourDigits:
        return true;
    }
    return false;
}

Facts gather(const std::vector<HistoryEntry>& entries) {
    Facts facts;
    for (std::size_t i = 0; i < facts.ranges.size(); ++i) {
        facts.ranges[i].range = AllRanges[i];
    }
    std::map<std::pair<int, int>, MissedPair> pairs;
    for (const HistoryEntry& entry : entries) {
        bool kept = false;
        for (const QuestionResult& question : entry.game.questions) {
            if (!question.numbers) {
                continue;
            }
            kept = true;
            ++facts.questions;
            const int left = question.numbers->left;
            const int right = question.numbers->right;
            RangeFacts& range = facts.ranges[rangeIndex(question.range)];
            range.all.add(question);
            range.bands[bandOf(question.range, std::abs(left - right))].add(question);
            if (hasLaterDigits(question.range)) {
                switch (laterDigits(left, right)) {
                case LaterDigits::Agree:
                    range.agree.add(question);
                    break;
                case LaterDigits::Mislead:
                    range.mislead.add(question);
                    break;
                case LaterDigits::Neither:
                    break;
                }
            }
            MissedPair& pair = pairs[std::minmax(left, right)];
            pair.smaller = std::min(left, right);
            pair.larger = std::max(left, right);
            ++pair.asked;
            pair.missed += question.outcome == QuestionResult::Outcome::Right ? 0 : 1;
        }
        facts.games += kept ? 1 : 0;
    }
    for (const auto& [numbers, pair] : pairs) {
        if (pair.missed >= MinMisses) {
            facts.mostMissed.push_back(pair);
        }
    }
    // The most misses first; of as many, the pair missed the more often of the times it came.
    std::stable_sort(facts.mostMissed.begin(), facts.mostMissed.end(),
                     [](const MissedPair& a, const MissedPair& b) {
                         if (a.missed != b.missed) {
                             return a.missed > b.missed;
                         }
                         return a.missed * b.asked > b.missed * a.asked;
                     });
    if (facts.mostMissed.size() > MostMissedShown) {
        facts.mostMissed.resize(MostMissedShown);
    }
    return facts;
}

} // namespace comparisons
