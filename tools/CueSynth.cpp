/*
 * Turns short lists of notes into 16-bit samples by adding up sine waves. samples finds the cue's
 * row in a fixed table, render mixes that row's notes as doubles and scales the mix to a fixed
 * peak, and samples rounds the result to integers. Note levels are therefore relative: only their
 * proportions within one cue matter. fileName reads the same table, so a cue's file name and its
 * notes stay in one row.
 */
#include "tools/CueSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using cuesynth::rate;

// -6 dBFS leaves room below the -3 dBFS ceiling.
constexpr double peak = 0.5;

struct Note {
    double start;     // seconds
    double length;    // seconds
    double frequency; // Hz
    double decay;     // per second; 0 holds the note
    double level;     // relative
};

using Voice = double (*)(double phase);

// A fundamental with weaker second and third harmonics. The sum may pass 1, since render scales
// the finished mix.
double bell(double phase) {
    return std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
}
double soft(double phase) {
    return std::sin(phase) + 0.25 * std::sin(2 * phase);
}

std::vector<double> render(const std::vector<Note>& notes, Voice voice) {
    double end = 0;
    for (const Note& n : notes) {
        end = std::max(end, n.start + n.length);
    }
    // The extra sample keeps the buffer non-empty even without notes, which the search for the
    // loudest sample needs. The start cue ends at 0.13 + 0.32 = 0.45 s, about 19,846 samples.
    std::vector<double> mix(static_cast<std::size_t>(end * rate) + 1, 0.0);
    constexpr double attack = 0.008;
    constexpr double release = 0.03;
    for (const Note& n : notes) {
        const auto first = static_cast<std::size_t>(n.start * rate);
        const auto count = static_cast<std::size_t>(n.length * rate);
        for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            // The smallest term wins: a rise over 8 ms, full level, then a fall over the last 30
            // ms. Starting and ending near zero avoids clicks. A 0.12 s note begins its fall at
            // 0.09 s.
            const double envelope =
                std::min({1.0, t / attack, (n.length - t) / release}) * std::exp(-n.decay * t);
            mix[first + i] += n.level * envelope * voice(2 * std::numbers::pi * n.frequency * t);
        }
    }
    // Compared by magnitude, so that a negative peak counts too; the floor avoids dividing by zero
    // when the mix is silent.
    const double loudest =
        std::max(1e-9, std::abs(*std::max_element(mix.begin(), mix.end(), [](double a, double b) {
                     return std::abs(a) < std::abs(b);
                 })));
    for (double& s : mix) {
        s *= peak / loudest;
    }
    return mix;
}

constexpr double C5 = 523.25, E5 = 659.26, G5 = 783.99, A5 = 880.0, C6 = 1046.5, E6 = 1318.5,
                 G4 = 392.0, C4 = 261.63;

struct Cue {
    const char* name;
    std::vector<Note> notes;
    Voice voice;
};

// In SoundCue's order.
const Cue& cueOf(SoundCue cue) {
    static const Cue cues[] = {
        // Start: a bright rising pair.
        {"ata_a03.wav", {{0.0, 0.14, E5, 4, 1}, {0.13, 0.32, A5, 5, 1}}, bell},
        // Right: a quick chime up to a ringing top note.
        {"ta_ge_quiz_yes02.wav", {{0.0, 0.12, C6, 6, 0.8}, {0.1, 0.5, E6, 6, 1}}, bell},
        // Wrong: two soft low "bu" sounds.
        {"ta_ge_quiz_no02.wav", {{0.0, 0.16, 150, 3, 1}, {0.24, 0.22, 140, 3, 1}}, soft},
        // Perfect: a fanfare of about two seconds ending on a held chord.
        {"muci_fan_10.wav",
         {{0.0, 0.16, C5, 2, 1},
          {0.17, 0.16, E5, 2, 1},
          {0.34, 0.16, G5, 2, 1},
          {0.51, 0.3, C6, 2, 1},
          {0.85, 0.16, G5, 2, 0.9},
          {1.02, 0.95, C6, 1.2, 1},
          {1.02, 0.95, E5, 1.2, 0.6},
          {1.02, 0.95, G5, 1.2, 0.6}},
         bell},
        // Not perfect: a gentle falling phrase.
        {"ata_a10.wav",
         {{0.0, 0.3, G5, 2, 0.8},
          {0.3, 0.3, E5, 2, 0.8},
          {0.6, 0.55, C5, 2.5, 0.8},
          {0.6, 0.55, G4, 2.5, 0.3},
          {0.6, 0.55, C4, 2.5, 0.2}},
         soft},
    };
    return cues[static_cast<int>(cue)];
}

} // namespace

namespace cuesynth {

std::vector<std::int16_t> samples(SoundCue cue) {
    const Cue& c = cueOf(cue);
    const std::vector<double> mix = render(c.notes, c.voice);
    std::vector<std::int16_t> out;
    out.reserve(mix.size());
    for (const double s : mix) {
        // The peak of 0.5 comes to about 16384, well inside the 16-bit range.
        out.push_back(static_cast<std::int16_t>(std::lround(s * 32767)));
    }
    return out;
}

const char* fileName(SoundCue cue) {
    return cueOf(cue).name;
}

} // namespace cuesynth
