#pragma once

#include "quiz/SoundCue.h"

#include <cstdint>
#include <vector>

// The program's five sound cues, synthesised: 16-bit mono PCM at 44.1 kHz. The desktop keeps them
// as WAV files beside the program; the browser edition makes them at load from this same code.
namespace cuesynth {

constexpr int rate = 44100;
// SoundCue's cues, from StartCue to NotPerfectCue.
constexpr int count = 5;

std::vector<std::int16_t> samples(SoundCue cue);

// The WAV file the desktop plays the cue from.
const char* fileName(SoundCue cue);

} // namespace cuesynth
